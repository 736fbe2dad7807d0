#define OXBEL_LOG_FILE "Runtime/BaseClasses/GameObject"
#include "Runtime/BaseClasses/GameObject.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClonedObjects.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/TransferLazyObjectPtr.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(GameObject)

namespace
{
const uint32_t kAllMessages = 0xFFFFFFFFu;
const uint32_t kLayerCount = 32;

// Handler registrations per class ID, merged and handed to the message handler at graphics start-up.
std::vector<MessageForwarder>& RegistrationRecords()
{
    static std::vector<MessageForwarder> records;
    return records;
}

// Entries read from a file name their component by instance ID. One that names an object which is not a
// component (a game object, an asset) is dropped when first resolved, so it is never used as a component.
Component* ResolveComponentEntry(LazyObjectPtr& pointer)
{
    return ResolveLazyObjectPointer<Component>(pointer);
}

// Resolves the entry at the index without holding a reference into the list while it loads: loading a component
// loads what it references (a transform its children and their game objects), and that reading can change this
// list, growing and moving it. The cached pointer is written back to wherever the entry stands afterwards.
Component* ResolveComponentAt(GameObject::Container& components, size_t index)
{
    LazyObjectPtr entry = components[index].second;
    const uintptr_t stored = entry.GetWord();
    Component* component = ResolveComponentEntry(entry);
    if (entry.GetWord() == stored)
        return component;
    if (index < components.size() && components[index].second.GetWord() == stored)
    {
        components[index].second = entry;
        return component;
    }
    for (GameObject::ComponentPair& pair : components)
        if (pair.second.GetWord() == stored)
        {
            pair.second = entry;
            break;
        }
    return component;
}

// One element of the serialized component list: the class ID and the reference to the component.
struct ComponentEntry
{
    int classID = 0;
    LazyObjectPtr component;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(classID, "first", "SInt32");
        TransferLazyObjectPtr(transfer, component, "second", "PPtr<Component>");
    }
};

MessageForwarder& RegistrationRecord(int classID)
{
    std::vector<MessageForwarder>& records = RegistrationRecords();
    if (records.size() <= static_cast<size_t>(classID))
        records.resize(static_cast<size_t>(classID) + 1);
    return records[static_cast<size_t>(classID)];
}
} // namespace

ListHead& GetTaggedActiveGameObjects()
{
    static ListHead list;
    return list;
}

ListHead& GetUntaggedActiveGameObjects()
{
    static ListHead list;
    return list;
}

GameObject::GameObject(BaseAllocator* allocator, ObjectCreationMode mode)
    : EditorExtension(allocator, mode), m_ActiveGONode(this)
{
}

GameObject::~GameObject()
{
    ListNode::RemoveFromList(m_ActiveGONode);
}

Component* GameObject::GetComponentPtrAtIndex(int index)
{
    return ResolveComponentAt(m_Component, static_cast<size_t>(index));
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (int i = 0; i < GetComponentCount(); ++i)
        if (GetComponentPtrAtIndex(i) == component)
            return i;
    return -1;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        if (IsDerivedFromClassID(pair.first, classID))
            ++count;
    return count;
}

void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair(component->GetClassID(), LazyObjectPtr(component)));
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->DidLoad(m_IsActive ? kDidLoadActivated : kDidLoadAttachedInactive);
    MessageData data = MessageData::FromObject(component, ClassID(Component));
    SendMessageToComponents(kOnDidAddComponent, data);
    UpdateSupportedMessages();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    RETURN_VOID_IF(index < 0 || index >= GetComponentCount(), "component index %d must be between 0 and %d", index,
                   GetComponentCount() - 1);
    Component* component = GetComponentPtrAtIndex(index);
    m_Component.erase(m_Component.begin() + index);
    if (component)
        component->SetGameObjectInternal(nullptr);
    UpdateSupportedMessages();
}

void GameObject::SetHideFlags(int flags)
{
    Object::SetHideFlags(flags);
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SetHideFlags(flags);
}

void GameObject::ClearLinksAndHideFlags()
{
    Object::ClearLinksAndHideFlags();
    m_Component.clear();
}

void GameObject::Reset()
{
    Super::Reset();
    m_Tag = 0;
    m_Layer = 0;
}

void GameObject::Activate()
{
    if (m_IsActive)
        return;
    m_IsActive = true;
    // The count is read again at every step: a component may add or remove components while it wakes. A script
    // may even destroy this game object while it wakes; then nothing of it is touched again.
    const int instanceID = GetInstanceID();
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(i))
        {
            component->SetGameObjectInternal(this);
            component->DidLoad(kDidLoadActivated);
            if (InstanceIDToObject(instanceID) != this)
                return;
        }
    }
    UpdateActiveGONode();
}

void GameObject::Deactivate(int mode)
{
    if (!m_IsActive)
        return;
    // Cleared first, so that components asking IsActive during the calls see the game object inactive.
    m_IsActive = false;
    // A script told it is disabled may destroy this game object; then nothing of it is touched again.
    const int instanceID = GetInstanceID();
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        if (Component* component = GetComponentPtrAtIndex(i))
        {
            component->Deactivate(mode);
            if (InstanceIDToObject(instanceID) != this)
                return;
        }
    }
    ListNode::RemoveFromList(m_ActiveGONode);
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    Deactivate(kDeactivateDestroyGameObject);
    // Only the components present when destruction starts are told.
    int count = GetComponentCount();
    for (int i = 0; i < count && i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->WillDestroyComponent();
}

void GameObject::UpdateActiveGONode()
{
    ListNode::RemoveFromList(m_ActiveGONode);
    if (!m_IsActive)
        return;
    ListHead& list = m_Tag != 0 ? GetTaggedActiveGameObjects() : GetUntaggedActiveGameObjects();
    ListNode::InsertBefore(list, m_ActiveGONode);
}

void GameObject::DidLoad(int)
{
    UpdateSupportedMessages();
    UpdateActiveGONode();
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= kLayerCount)
    {
        ReportLogMessage("A game object can only be in one layer. The layer needs to be in the range [0...32]", 0,
                         OXBEL_LOG_FILE, 392, kLogModeError, GetInstanceID());
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveGONode();
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler& handler = GetMessageHandler();
    int messageID = message.messageID;
    // A handler (a script's) may destroy this game object; then nothing of it is touched again.
    const int instanceID = GetInstanceID();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        int classID = m_Component[i].first;
        if (!handler.HasMessage(classID, messageID))
            continue;
        // The cached class ID picks the handler; until the consistency check has run it may come from a damaged
        // file, and a handler must never receive a component of another class.
        Component* component = ResolveComponentAt(m_Component, i);
        if (component && component->GetClassID() == classID)
        {
            handler.HandleMessage(component, classID, messageID, data);
            if (InstanceIDToObject(instanceID) != this)
                return;
        }
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        int classID = m_Component[static_cast<size_t>(i)].first;
        if (!handler.HasMessage(classID, message.messageID))
            continue;
        Component* component = GetComponentPtrAtIndex(i);
        if (component && component->GetClassID() == classID && handler.HasMessageCallback(component, classID, message))
            return true;
    }
    return false;
}

uint32_t GameObject::CalculateSupportedMessages()
{
    uint32_t mask = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            mask |= static_cast<uint32_t>(component->GetSupportedMessages());
    m_SupportedMessages = mask;
    return mask;
}

void GameObject::UpdateSupportedMessages()
{
    uint32_t oldMask = m_SupportedMessages;
    m_SupportedMessages = kAllMessages;
    if (m_IsDestroying || !m_IsActive)
        return;
    uint32_t newMask = CalculateSupportedMessages();
    if (newMask == oldMask)
        return;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (Component* component = GetComponentPtrAtIndex(i))
            component->SupportedMessagesDidChange(static_cast<int>(newMask));
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    for (size_t i = 0; i < m_Component.size();)
    {
        if (IsObjectAvailable(m_Component[i].second.GetInstanceID()))
        {
            ++i;
            continue;
        }
        ReportLogMessageString(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                                      ClassIDToString(m_Component[i].first).c_str()),
                               0, OXBEL_LOG_FILE, 338, kLogModeError, GetInstanceID());
        m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = 0; i < m_Component.size(); ++i)
        ResolveComponentAt(m_Component, i);
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = ResolveComponentAt(m_Component, i);
        // A load started by the resolution may have changed the list: the index is examined again.
        if (i >= m_Component.size())
            break;
        if (m_Component[i].second.GetWord() != reinterpret_cast<uintptr_t>(component))
            continue;
        if (!component)
        {
            ReportLogMessageString("Failed to load component (" + ClassIDToString(m_Component[i].first) +
                                       ")! Removing it!",
                                   0, OXBEL_LOG_FILE, 374, kLogModeError, GetInstanceID());
            m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A component listed twice would be destroyed twice with its game object. The entries before this one
        // are checked and kept already: the first entry for the component stays.
        const auto entry = m_Component.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::any_of(m_Component.begin(), entry,
                        [component](const ComponentPair& kept)
                        { return kept.second.GetWord() == reinterpret_cast<uintptr_t>(component); }))
        {
            ReportLogMessageString("Component " + component->GetClassName() +
                                       " is listed twice by its game object; the second entry is removed",
                                   0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
            m_Component.erase(entry);
            continue;
        }
        // The class ID in a file is outside input: a pair whose ID does not match its component is not trusted.
        bool classMatches = component->GetClassID() == entry->first;
        // The hierarchy walks follow a game object's first Transform only: the children of a second one would
        // outlive their destroyed father.
        bool isSecondTransform =
            classMatches && entry->first == ClassID(Transform) &&
            std::any_of(m_Component.begin(), entry,
                        [](const ComponentPair& kept) { return kept.first == ClassID(Transform); });
        if (component->GetGameObjectPtr() != this || !classMatches || isSecondTransform)
        {
            if (isSecondTransform)
                ReportLogMessageString(std::string("Game object ") + GetName() +
                                           " holds a second Transform; it is removed",
                                       0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
            else
                ReportLogMessageString("Failed to load component (" + component->GetClassName() + ")! Removing it!", 0,
                                       OXBEL_LOG_FILE, 369, kLogModeError, GetInstanceID());
            // A mismatching component of this game object is detached, so it no longer claims to belong here,
            // unless a later entry lists it: that entry may still keep it.
            const int componentID = component->GetInstanceID();
            bool isListedLater = std::any_of(entry + 1, m_Component.end(),
                                             [componentID](const ComponentPair& later)
                                             { return later.second.GetInstanceID() == componentID; });
            if (!isListedLater)
            {
                if (component->GetGameObjectPtr() == this)
                    component->SetGameObjectInternal(nullptr);
                component->SetHideFlags(kHiddenEngineInternal);
            }
            m_Component.erase(entry);
            continue;
        }
        ++i;
    }
    UpdateSupportedMessages();
}

template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    // EditorExtension and Object store no fields.
    transfer.SetVersion(3);
    std::vector<ComponentEntry> entries(m_Component.size());
    for (size_t i = 0; i < m_Component.size(); ++i)
        entries[i] = ComponentEntry{m_Component[i].first, m_Component[i].second};
    transfer.Transfer(entries, "m_Component", 0x10061);
    if (transfer.IsReading() || transfer.IsRemapPPtrTransfer())
    {
        // Read references stay instance IDs until a component is first touched. The class IDs are checked
        // against the components in CheckConsistency, never used as indexes before.
        m_Component.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            m_Component[i] = ComponentPair(entries[i].classID, entries[i].component);
    }
    transfer.TransferWithTypeString(m_Layer, "m_Layer", "UInt32");
    if (transfer.IsReading() && m_Layer >= kLayerCount)
    {
        // Layer masks shift by the layer and per-layer tables are indexed by it: a stored layer from a damaged
        // file is refused like one given to SetLayer, and the object stays in the default layer.
        ReportLogMessage("A game object can only be in one layer. The layer needs to be in the range [0...32]", 0,
                         OXBEL_LOG_FILE, 392, kLogModeError, GetInstanceID());
        m_Layer = 0;
    }
    transfer.Transfer(m_Name, "m_Name");
    transfer.TransferWithTypeString(m_Tag, "m_Tag", "UInt16");
    // The record ends on this byte, unpadded. Older files padded it to 4 bytes; reading aligns, which stops at
    // the end of the object's data, so both layouts read cleanly.
    transfer.TransferWithTypeString(m_IsActive, "m_IsActive", "UInt8", 1);
    if (transfer.IsReading())
        transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(GameObject)

void GameObject::CopyFieldsForClone(const GameObject& source, const ClonedObjects& cloned)
{
    m_Component.clear();
    m_Component.reserve(source.m_Component.size());
    for (const ComponentPair& pair : source.m_Component)
        m_Component.emplace_back(pair.first, cloned.Remap(pair.second, false));
    m_Layer = source.m_Layer;
    m_Name = source.m_Name;
    m_Tag = source.m_Tag;
    m_IsActive = source.m_IsActive;
}

void GameObject::InitializeMessageIdentifiers()
{
    GetMessageHandler().InitializeMessageIdentifiers();
}

void GameObject::InitializeMessageHandlers()
{
    std::vector<MessageForwarder>& registrations = RegistrationRecords();
    std::vector<int> classIDs = GetAllRegisteredClassIDs();
    size_t classCount = classIDs.empty() ? 0 : static_cast<size_t>(classIDs.back()) + 1;
    if (registrations.size() < classCount)
        registrations.resize(classCount);

    std::vector<MessageForwarder> merged(classCount);
    for (int classID : classIDs)
    {
        MessageForwarder record = registrations[static_cast<size_t>(classID)];
        for (int base = GetSuperClassID(classID); base != ClassID(Object) && ClassIDToRTTI(base);
             base = GetSuperClassID(base))
            record.AddBaseMessages(registrations[static_cast<size_t>(base)]);
        merged[static_cast<size_t>(classID)] = record;
    }
    GetMessageHandler().Initialize(merged);
    registrations.clear();
}

Component* FindComponentOfClass(GameObject& gameObject, int classID)
{
    GameObject::Container& components = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < components.size(); ++i)
    {
        // An entry of exactly the class asked for (a game object's transform, most often) needs no look-up in
        // the class tree.
        const int entryClassID = components[i].first;
        if (entryClassID != classID && !IsDerivedFromClassID(entryClassID, classID))
            continue;
        // Callers cast the answer to the class asked for: an entry whose cached class ID (read from a file, not
        // yet checked) does not match its component is passed over.
        Component* component = ResolveComponentAt(components, i);
        if (!component || component->GetClassID() == classID || component->IsDerivedFrom(classID))
            return component;
    }
    return nullptr;
}

void SendMessageIfHandled(Object* object, const MessageIdentifier& message, MessageData& data)
{
    if (!object)
        return;
    const MessageHandler& handler = GetMessageHandler();
    int classID = object->GetClassID();
    if (handler.HasMessage(classID, message.messageID))
        handler.HandleMessage(object, classID, message.messageID, data);
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterClassID)
{
    RETURN_VOID_IF(classID < 0 || classID >= kDefaultMaxClassID, "class ID %d must be between 0 and %d", classID,
                   kDefaultMaxClassID - 1);
    RETURN_VOID_IF(message.messageID < 0,
                   "message %s has no ID yet: register handlers after the identifiers are numbered",
                   message.messageName);
    RegistrationRecord(classID).RegisterMessageCallback(message.messageID, callback, parameterClassID);
}

void RegisterAllMessagesHandler(int classID, MessageCallback handler, WillHandleMessageCallback willHandle)
{
    RETURN_VOID_IF(classID < 0 || classID >= kDefaultMaxClassID, "class ID %d must be between 0 and %d", classID,
                   kDefaultMaxClassID - 1);
    RegistrationRecord(classID).SetAllMessagesHandler(handler, willHandle);
}
