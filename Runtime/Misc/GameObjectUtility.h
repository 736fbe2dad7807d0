#pragma once
#include <string>
#include <vector>

class Object;
class Component;
class GameObject;
class MonoBehaviour;
class MonoScript;
class MessageIdentifier;
struct MessageData;

// What the scene-graph code needs to know of script components; the scripting bridge installs these at
// start-up. Until then script components count as plain components.
struct ScriptComponentHooks
{
    // The script component's own destruction (OnDisable / OnDestroy) has begun.
    bool (*isBeingDestroyed)(Component* scriptComponent);
    // The class name of the component's script; empty without a script.
    std::string (*scriptClassName)(Component* scriptComponent);
    // The script names a loaded managed class.
    bool (*scriptHasClass)(MonoScript* script);
    // The component's managed instance is of the script's class or derives from it.
    bool (*componentMatchesScript)(Component* scriptComponent, MonoScript* script);
};
void SetScriptComponentHooks(const ScriptComponentHooks* hooks);

// The removal check of components (requirements of other components); without one every removal is allowed.
// On refusal it writes the reason into error.
typedef bool (*CanRemoveComponentCallback)(Component* component, std::string* error);
void SetCanRemoveComponentCallback(CanRemoveComponentCallback callback);

// The one entry point that destroys any engine object now: components are deactivated, told and detached,
// game objects go with their whole transform hierarchy. force skips the removal check of components.
void DestroyObjectImmediate(Object* object, bool force = false);
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Frees the loaded components and the game object under the object lock: no messages, no hierarchy walk.
void DeleteGameObjectAndComponents(GameObject* gameObject);
// "name (type)" for scripts' ToString; "null" for no object.
std::string DescribeObject(Object* object);

// Tag searches over the active tagged game objects, in the order they joined the list. Tag 0 is never found.
GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& result);
// The first enabled camera on a game object tagged "MainCamera" (tag 5); null when none.
Component* FindMainCamera();

// First component of the class, or for script components (114) the first whose instance is of the script's class.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script);

// Sends the message to every game object active when the broadcast starts, in ascending instance-ID order;
// those destroyed or deactivated meanwhile are skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);

// The object when its class derives from MonoBehaviour, else null.
MonoBehaviour* DynamicCastMonoBehaviour(Object* object);
