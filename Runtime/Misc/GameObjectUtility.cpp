#define OXBEL_LOG_FILE "Runtime/Misc/GameObjectUtility"
#include "Runtime/Misc/GameObjectUtility.h"

#include <algorithm>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ScriptComponentHooks gScriptHooks = {};
CanRemoveComponentCallback gCanRemoveComponent = nullptr;

const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

void ReportDestroyError(const char* message, int line, int instanceID = 0)
{
    ReportLogMessage(message, 0, OXBEL_LOG_FILE, line, kLogModeError, instanceID);
}

// Appends the instance IDs of the game objects of the children of the game object's transform, last child
// first, so that a stack pops them in child order. Only children whose father link points back count: an entry
// of a damaged list, or of a copy whose child was not copied, names a transform of another hierarchy.
void PushChildGameObjects(GameObject& gameObject, std::vector<int>& stack)
{
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    if (!transform)
        return;
    for (int i = transform->GetChildrenCount(); i-- > 0;)
        if (Transform* child =
                ResolveLazyObjectPointer<Transform>(transform->GetChildrenInternal()[static_cast<size_t>(i)]))
            if (GameObject* childObject = child->GetGameObjectPtr(); childObject && child->GetParent() == transform)
                stack.push_back(childObject->GetInstanceID());
}

// Damaged data can link below a transform one that no game object holds (it names none, or one that does not list
// it). The destroying walk goes through game objects and never takes it along: it becomes a root before its father
// goes, so that it keeps no link to freed memory.
void ReleaseChildrenLeftBehind(GameObject& gameObject)
{
    Transform* transform = FindComponentOfClass<Transform>(gameObject);
    if (!transform)
        return;
    for (size_t i = 0; i < transform->GetChildrenInternal().size(); ++i)
        if (Transform* child = ResolveLazyObjectPointer<Transform>(transform->GetChildrenInternal()[i]);
            child && !child->GetGameObjectPtr() && child->GetParent() == transform)
        {
            ReportLogMessage("A transform that no game object holds is left behind by its destroyed father", 0,
                             OXBEL_LOG_FILE, __LINE__, kLogModeError, child->GetInstanceID());
            child->GetParentPtrInternal().SetObject(nullptr);
        }
}

// The hierarchy walks keep an explicit stack: hierarchies from files or scripts may be far deeper than the call
// stack allows. They hold instance IDs, since scripts told of the destruction may destroy objects themselves.
// A game object is told before its children, the children in order.
void WillDestroyHierarchy(GameObject& root)
{
    std::vector<int> pending(1, root.GetInstanceID());
    while (!pending.empty())
    {
        GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(pending.back()));
        pending.pop_back();
        if (!gameObject)
            continue;
        gameObject->WillDestroyGameObject();
        PushChildGameObjects(*gameObject, pending);
    }
}

void DestroyGameObjectAndComponents(GameObject& gameObject)
{
    // Collect first: each destroyed component leaves the list walk unaffected. A scene unload passes every game
    // object through here, and most carry a handful of components, so those are gathered without the heap.
    const int kInlineComponents = 8;
    Component* inlineComponents[kInlineComponents];
    std::vector<Component*> moreComponents;
    int collected = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
        {
            if (collected < kInlineComponents)
                inlineComponents[collected] = component;
            else
                moreComponents.push_back(component);
            ++collected;
        }
    for (int i = 0; i < collected && i < kInlineComponents; ++i)
        DestroySingleObject(inlineComponents[i]);
    for (Component* component : moreComponents)
        DestroySingleObject(component);
    DestroySingleObject(&gameObject);
}

// Children first, in order; each game object after its whole subtree. Entries below a mark are game objects
// whose children are already on the stack above them.
void DestroyHierarchy(GameObject& root)
{
    struct Pending
    {
        int instanceID;
        bool childrenQueued;
    };
    std::vector<Pending> pending(1, Pending{root.GetInstanceID(), false});
    std::vector<int> children;
    while (!pending.empty())
    {
        Pending entry = pending.back();
        GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(entry.instanceID));
        if (!gameObject || entry.childrenQueued)
        {
            pending.pop_back();
            if (gameObject)
                DestroyGameObjectAndComponents(*gameObject);
            continue;
        }
        pending.back().childrenQueued = true;
        // While every child is still there.
        ReleaseChildrenLeftBehind(*gameObject);
        children.clear();
        PushChildGameObjects(*gameObject, children);
        for (int child : children)
            pending.push_back(Pending{child, false});
    }
}

void DestroyComponentImmediate(Component& component, bool force)
{
    if (component.IsScriptBehaviour() && gScriptHooks.isBeingDestroyed && gScriptHooks.isBeingDestroyed(&component))
    {
        ReportDestroyError(kDestroyedTwice, 867, component.GetInstanceID());
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (!gameObject)
    {
        component.WillDestroyComponent();
        DestroySingleObject(&component);
        return;
    }
    if (gameObject->IsDestroying())
    {
        ReportDestroyError(kDestroyedTwice, 877, component.GetInstanceID());
        return;
    }
    std::string error;
    if (!force && gCanRemoveComponent && !gCanRemoveComponent(&component, &error))
    {
        ReportLogMessageString(error, 0, OXBEL_LOG_FILE, 884, kLogModeError, component.GetInstanceID());
        return;
    }
    // The callbacks below may destroy the component themselves; look it up again after each.
    int instanceID = component.GetInstanceID();
    if (gameObject->IsActive())
    {
        component.Deactivate(kDeactivateRemoveComponent);
        if (InstanceIDToObject(instanceID) != &component)
            return;
    }
    component.WillDestroyComponent();
    if (InstanceIDToObject(instanceID) != &component)
        return;
    gameObject = component.GetGameObjectPtr();
    int index = gameObject ? gameObject->GetComponentIndex(&component) : -1;
    if (index == -1)
        ReportDestroyError("Component Removing internal failure", 922, instanceID);
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroySingleObject(&component);
}
} // namespace

void SetScriptComponentHooks(const ScriptComponentHooks* hooks)
{
    gScriptHooks = hooks ? *hooks : ScriptComponentHooks{};
}

void SetCanRemoveComponentCallback(CanRemoveComponentCallback callback)
{
    gCanRemoveComponent = callback;
}

void DestroyObjectImmediate(Object* object, bool force)
{
    if (IsImmediateDestructionDisabled())
    {
        ReportDestroyError("Destroying object immediately is not permitted during physics trigger and contact "
                           "callbacks. You must use Destroy instead.",
                           853, object ? object->GetInstanceID() : 0);
        return;
    }
    if (!object)
        return;
    if (object->IsDerivedFrom(ClassID(Component)))
    {
        DestroyComponentImmediate(*static_cast<Component*>(object), force);
        return;
    }
    if (object->IsDerivedFrom(ClassID(GameObject)))
    {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        if (gameObject.IsDestroying())
        {
            ReportDestroyError(kDestroyedTwice, 937, gameObject.GetInstanceID());
            return;
        }
        DestroyGameObjectHierarchy(gameObject);
        return;
    }
    DestroySingleObject(object);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    WillDestroyHierarchy(gameObject);
    if (Transform* transform = FindComponentOfClass<Transform>(gameObject))
        transform->RemoveFromParent();
    DestroyHierarchy(gameObject);
}

void DeleteGameObjectAndComponents(GameObject* gameObject)
{
    if (!gameObject)
        return;
    LockObjectCreation();
    GameObject::Container& components = gameObject->GetComponentContainerInternal();
    for (GameObject::ComponentPair& pair : components)
    {
        // Entries that still name an object not in memory are skipped, not loaded.
        Object* component = pair.second.IsResolved() ? ResolveLazyObjectPointer<Object>(pair.second)
                                                     : InstanceIDToObject(pair.second.GetInstanceID());
        // An entry read from a damaged file may name any object, a shared asset or another game object: only
        // components are freed with their game object.
        if (component && component->IsDerivedFrom(ClassID(Component)))
            DestroyObjectAndFree(component);
    }
    components.clear();
    DestroyObjectAndFree(gameObject);
    UnlockObjectCreation();
}

std::string DescribeObject(Object* object)
{
    if (!object)
        return "null";
    std::string type;
    if (object->IsScriptBehaviour())
        type = gScriptHooks.scriptClassName ? gScriptHooks.scriptClassName(static_cast<Component*>(object)) : "";
    else
        type = "OxbelEngine." + object->GetClassName();
    return Format("%s (%s)", object->GetName(), type.c_str());
}

GameObject* FindGameObjectWithTag(int tag)
{
    ListHead& list = GetTaggedActiveGameObjects();
    for (ListNode* node = list.GetNext(); node != &list; node = node->GetNext())
    {
        GameObject* gameObject = static_cast<GameObject*>(node->GetData());
        if (gameObject->GetTag() == tag)
            return gameObject;
    }
    return nullptr;
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& result)
{
    ListHead& list = GetTaggedActiveGameObjects();
    for (ListNode* node = list.GetNext(); node != &list; node = node->GetNext())
    {
        GameObject* gameObject = static_cast<GameObject*>(node->GetData());
        if (gameObject->GetTag() == tag)
            result.push_back(gameObject);
    }
}

Component* FindMainCamera()
{
    const int kMainCameraTag = 5;
    std::vector<GameObject*> candidates;
    FindGameObjectsWithTag(kMainCameraTag, candidates);
    for (GameObject* gameObject : candidates)
    {
        Component* camera = FindComponentOfClass(*gameObject, ClassID(Camera));
        if (camera && static_cast<Behaviour*>(camera)->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != ClassID(MonoBehaviour))
        return FindComponentOfClass(gameObject, classID);
    if (!script || !gScriptHooks.scriptHasClass || !gScriptHooks.scriptHasClass(script))
        return nullptr;
    int count = gameObject.GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID(MonoBehaviour)))
            continue;
        // The cached class ID may come from a damaged file not yet checked; the bridge treats what it is given
        // as a script component.
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component && component->IsDerivedFrom(ClassID(MonoBehaviour)) && gScriptHooks.componentMatchesScript &&
            gScriptHooks.componentMatchesScript(component, script))
            return component;
    }
    return nullptr;
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    std::vector<Object*> gameObjects;
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    // Ascending instance IDs: run-time game objects (negative IDs, newest first), then loaded ones.
    std::vector<int> activeIDs;
    activeIDs.reserve(gameObjects.size());
    for (Object* object : gameObjects)
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.push_back(object->GetInstanceID());
    std::sort(activeIDs.begin(), activeIDs.end());
    for (int instanceID : activeIDs)
    {
        GameObject* gameObject = static_cast<GameObject*>(InstanceIDToObject(instanceID));
        if (gameObject && gameObject->IsActive())
            gameObject->SendMessageToComponents(message, data);
    }
}

MonoBehaviour* DynamicCastMonoBehaviour(Object* object)
{
    // Engine classes derive along one single-inheritance chain from Object, so the object's address is the
    // script component's address; the cast needs no complete type.
    if (!object || !object->IsDerivedFrom(ClassID(MonoBehaviour)))
        return nullptr;
    return static_cast<MonoBehaviour*>(static_cast<void*>(object));
}
