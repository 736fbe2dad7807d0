// Implements the base component. Its link to the owning game object is a lazy reference that is
// serialized, checked for consistency, remapped when cloning and cleared on unlink. Name, activity
// and message delivery go to the game object through GetGameObjectPtr, and each falls back to a
// neutral answer while the link is null.
#define OXBEL_LOG_FILE "Runtime/BaseClasses/GameObject"
#include "Runtime/BaseClasses/Component.h"

#include "Runtime/BaseClasses/ClonedObjects.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferLazyObjectPtr.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Component)

Component::Component(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}

Component::~Component()
{
    // The notification is posted only when the context holds a notification manager; otherwise
    // nothing is posted.
    if (NotificationManager* notifications = GetNotificationManagerPtr())
        notifications->PostNotification(kOnDestroyedComponent, this);
}

void Component::DidLoad(int) {}

const char* Component::GetName() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? gameObject->GetName() : GetClassName().c_str();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
}

void Component::ClearLinksAndHideFlags()
{
    // Clears the base state first and then the game-object link, so the component ends detached.
    Object::ClearLinksAndHideFlags();
    m_GameObject.SetObject(nullptr);
}

int Component::GetSupportedMessages()
{
    // Returns 0, so the base component declares no supported messages.
    return 0;
}

void Component::SupportedMessagesDidChange(int) {}

void Component::WillDestroyComponent() {}

void Component::Deactivate(int) {}

GameObject* Component::GetGameObjectPtr() const
{
    // A reference read from a file that names an object which is not a game object leaves the component
    // detached.
    return ResolveLazyObjectPointer<GameObject>(m_GameObject);
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    // Left attached, it would outlive that game object with a dangling link, or be taken along by hierarchy
    // walks it is no part of.
    GameObject* gameObject = GetGameObjectPtr();
    // An index below 0 means the game object does not list this component.
    if (gameObject && gameObject->GetComponentIndex(this) < 0)
    {
        ReportLogMessageString(Format("Component %s names game object %d, which does not list it; it is detached",
                                      GetClassName().c_str(), gameObject->GetInstanceID()),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
        m_GameObject.SetObject(nullptr);
    }
}

void Component::SetGameObjectInternal(GameObject* gameObject)
{
    m_GameObject.SetObject(gameObject);
}

bool Component::IsActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // False while detached, whatever the component's own state is.
    return gameObject && gameObject->IsActive();
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageToComponents(message, data);
}

template <class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    // EditorExtension and Object store no fields.
    TransferLazyObjectPtr(transfer, m_GameObject, "m_GameObject", "PPtr<GameObject>", 0x10061);
}

IMPLEMENT_OBJECT_SERIALIZE(Component)

void Component::CopyFieldsForClone(const Component& source, const ClonedObjects& cloned)
{
    // With clearOutside false, a copy whose game object is not in the cloned set keeps pointing at
    // the source's game object.
    m_GameObject = cloned.Remap(source.m_GameObject, false);
}
