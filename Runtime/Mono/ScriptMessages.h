#pragma once
#include <string>

#include "Runtime/Mono/MonoTypes.h"

class GameObject;
class MonoScript;
class Object;

// What scripts ask of the object model in scripting terms: messages by method name, components by managed type,
// destruction, object identity, finding objects and scriptable objects. Main thread only. Failures are reported
// and answered with null, false or an empty array; nothing here raises a managed exception.

// Whether any script of the (active) game object has a method of that name; calls each one, in component order.
// A method returning IEnumerator becomes a coroutine.
bool SendMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);
// The game object, then each parent up to the root.
bool SendMessageUpwardsToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);
// The game object, then its children depth first.
bool BroadcastMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument);

MonoObject* GetComponentOfType(GameObject& gameObject, MonoObject* systemType);
// typed: the element class is the requested class, else Component.
MonoArray* GetComponentsOfType(GameObject& gameObject, MonoObject* systemType, bool typed);
MonoObject* GetComponentByName(GameObject& gameObject, const std::string& className);
MonoObject* AddComponentWithType(GameObject& gameObject, MonoObject* systemType);
MonoObject* AddComponentByName(GameObject& gameObject, const std::string& className);
// name null: "New Game Object". The game object has a Transform.
GameObject* CreateGameObjectForScript(const std::string* name);

// With delay <= 0 behaviours are switched off at once (the game object's and its direct children's); the
// destruction itself always runs in a later delayed-call update.
void DestroyObjectFromScript(int instanceID, float delay);
void DestroyObjectImmediateFromScript(Object* object);
void DisableBehavioursOfGameObject(GameObject& gameObject);
// Null and destroyed objects are equal to each other; live ones are equal when their instance IDs are.
bool CompareBaseObjects(MonoObject* a, MonoObject* b);

// Mode 0 every object, 1 only those in the scene, 2 also hidden ones.
MonoArray* FindAllObjectsOfType(MonoObject* systemType, int mode);

MonoScript* GetScriptForScriptableObjectClass(MonoClass* klass);
// The managed object, bound to a new native scriptable object when it has none yet ("new" instead of
// CreateInstance, which is reported).
MonoObject* CreateScriptableObjectForManagedObject(MonoObject* managedObject);
void ResetAndCreateNotify(Object& object);
