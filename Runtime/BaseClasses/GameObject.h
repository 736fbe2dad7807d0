#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Runtime/BaseClasses/MessageForwarder.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class ClonedObjects;
class Component;
class MessageIdentifier;
struct MessageData;

// Modes of GameObject::Deactivate and Component::Deactivate.
enum DeactivateOperation : int
{
    kDeactivateByScript = 0,
    kDeactivateLevelLoad = 1,
    kDeactivateRemoveComponent = 2,
    kDeactivateDestroyGameObject = 3,
};

// The scene entity: a named, tagged, layered container of an ordered component list with an active flag.
// Owned by the scene; main thread only. Active game objects are linked into one of two global lists
// (tagged, untagged) that the tag and path searches walk.
class GameObject : public EditorExtension
{
    OXBEL_DECLARE_CLASS(GameObject, EditorExtension)
    DECLARE_OBJECT_SERIALIZE(GameObject)
    // (class ID, component): the class ID is cached so that class tests need not touch the component.
    typedef std::pair<int, LazyObjectPtr> ComponentPair;
    typedef std::vector<ComponentPair> Container;

    GameObject(BaseAllocator* allocator, ObjectCreationMode mode);
    ~GameObject() override;

    void DidLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name ? name : ""; }
    void ClearLinksAndHideFlags() override;
    void SetHideFlags(int flags) override;
    // Sets the transferred fields of this new, empty copy to the source's, as writing the source, reading it
    // back here and remapping through cloned would: the fast path of cloning. Kept in step with Transfer.
    void CopyFieldsForClone(const GameObject& source, const ClonedObjects& cloned);

    // Component list.
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    // Resolves (and caches) the component at index; null when it cannot be found.
    Component* GetComponentPtrAtIndex(int index);
    Component& GetComponentAtIndex(int index) { return *GetComponentPtrAtIndex(index); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[static_cast<size_t>(index)].first; }
    // -1 when the component is not attached here.
    int GetComponentIndex(const Component* component);
    int CountDerivedComponents(int classID) const;
    // Low-level attach: appends, shares the hide flags, links, tells the component (DidLoad 8 or 0), sends
    // "OnDidAddComponent" and updates the supported messages. No requirement checks.
    void AddComponentInternal(Component* component);
    // Low-level detach: the component is unlinked, not destroyed.
    void RemoveComponentAtIndex(int index);
    Container& GetComponentContainerInternal() { return m_Component; }

    // Activation.
    bool IsActive() const { return m_IsActive; }
    // Sets the flag alone, without waking or telling components (copies start active before they wake).
    void SetIsActiveInternal(bool active) { m_IsActive = active; }
    void Activate();
    void Deactivate(int mode);
    bool IsDestroying() const { return m_IsDestroying; }
    // Marks destruction as begun, deactivates and tells every component it will be destroyed.
    void WillDestroyGameObject();

    // Layer 0..31 and tag (0 = untagged).
    uint32_t GetLayer() const { return m_Layer; }
    int GetLayerMask() const { return 1 << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);

    // Messages.
    void SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);
    uint32_t GetSupportedMessages() const { return m_SupportedMessages; }
    uint32_t CalculateSupportedMessages();
    void UpdateSupportedMessages();

    // Start-up: number the message identifiers (engine initialisation), then build the handler tables once
    // every class has registered its handlers (graphics initialisation).
    static void InitializeMessageIdentifiers();
    static void InitializeMessageHandlers();

private:
    void UpdateActiveGONode();

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    bool m_IsDestroying = false;
    uint32_t m_SupportedMessages = 0;
    std::string m_Name;
    ListNode m_ActiveGONode;
};

// The two lists of active game objects; a node's data is its game object.
ListHead& GetTaggedActiveGameObjects();
ListHead& GetUntaggedActiveGameObjects();

// The first component, in list order, whose class is classID or derives from it; null when none.
Component* FindComponentOfClass(GameObject& gameObject, int classID);
template <class T> T* FindComponentOfClass(GameObject& gameObject)
{
    return static_cast<T*>(FindComponentOfClass(gameObject, T::GetClassIDStatic()));
}

// Calls the handler of the object's class for the message, when it has one.
void SendMessageIfHandled(Object* object, const MessageIdentifier& message, MessageData& data);

// Handler registration, from the class init callbacks. parameterClassID 0 is not checked.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback,
                             int parameterClassID);
void RegisterAllMessagesHandler(int classID, MessageCallback handler, WillHandleMessageCallback willHandle);
