#pragma once
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class ClonedObjects;
class GameObject;
class MessageIdentifier;
struct MessageData;

// Base of everything attachable to a game object (transforms, renderers, colliders, behaviours, scripts);
// owned by its game object, which destroys it.
class Component : public EditorExtension
{
    OXBEL_DECLARE_CLASS(Component, EditorExtension)
    DECLARE_OBJECT_SERIALIZE(Component)
    Component(BaseAllocator* allocator, ObjectCreationMode mode);
    // Posts "OnDestroyedComponent" so that observers drop their references to this component.
    ~Component() override;

    void DidLoad(int mode) override;
    // A component whose game object does not list it (damaged data) is detached, with a report.
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    const char* GetName() const override;
    // Renames the game object; nothing while detached.
    void SetName(const char* name) override;
    void ClearLinksAndHideFlags() override;
    // The component part of a clone's field copy (see GameObject::CopyFieldsForClone).
    void CopyFieldsForClone(const Component& source, const ClonedObjects& cloned);

    // Operations added after Object's, in this order.
    virtual int GetSupportedMessages();
    virtual void SupportedMessagesDidChange(int mask);
    virtual void WillDestroyComponent();
    // mode: 0 by a script, 1 while a level loads, 2 the component is being removed, 3 the game object is
    // being destroyed.
    virtual void Deactivate(int mode);

    // Null while detached.
    GameObject* GetGameObjectPtr() const;
    GameObject& GetGameObject() const { return *GetGameObjectPtr(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    // The low-level link; only game objects (attach, detach, activation) and loaders set it.
    void SetGameObjectInternal(GameObject* gameObject);
    LazyObjectPtr& GetGameObjectPtrInternal() { return m_GameObject; }
    // True when attached to an active game object.
    bool IsActive() const;

    // Delivers the message to every component of the game object; nothing while detached.
    void SendMessageToGameObject(const MessageIdentifier& message, MessageData& data);

private:
    mutable LazyObjectPtr m_GameObject;
};
