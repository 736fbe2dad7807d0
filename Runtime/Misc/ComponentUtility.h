#pragma once
#include <initializer_list>
#include <string>
#include <vector>

class Component;
class GameObject;
class MonoScript;
class Object;

// The checked way of putting components on game objects and taking them off: duplicates, required components
// (the engine's requirement table and the scripts' declared requirements), abstract classes and script states.
// Every operation that can fail takes an optional error string: on failure the message is written into it and
// null or false is returned; without one the failure is silent unless stated. Main thread only.

// The sorted class IDs that must be present before a component of classID is added (empty when none).
const std::vector<int>& GetRequiredComponents(int classID);
// Whether a game object may hold several components of exactly this class.
bool IsMultipleComponentAllowed(int classID);

// Adds a component of classID (a script component with script for MonoBehaviour), adding the components it
// requires first. Null on failure; components added for earlier requirements stay.
Component* AddComponent(GameObject& gameObject, int classID, MonoScript* script, std::string* error = nullptr);
// Creation and attachment without any check.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, MonoScript* script, std::string* error = nullptr);
// By class name ("OxbelEngine." prefix allowed) or script class name.
Component* AddComponentByName(GameObject& gameObject, const std::string& className, std::string* error = nullptr);
// AddComponentByName for each name in order; each failure is reported and the other names are still added.
void AddComponents(GameObject& gameObject, std::initializer_list<const char*> classNames);
// False with a message naming the concrete classes to add instead when the required class is abstract.
bool CheckAbstractRequirement(GameObject& gameObject, int requiredClassID, std::string* error);

// A new active game object with the named components.
GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> classNames);
// Reset, name, created (DidLoad 4), activated.
void InitializeGameObject(GameObject& gameObject, const std::string& name);
// Reset, reset with context, DidLoad (0): a component fits itself to its siblings again.
void ResetAndAwakeObject(Object& object);

// Refuses (false, with the reason) when another component depends on this one and no other component of the same
// kind serves it; the Transform can never be removed.
bool CanRemoveComponent(Component& component, std::string* error);
// The class name, or the script's name followed by " (Script)" for a script component with a script.
std::string GetComponentOrScriptName(Component& component);
// Whether the component's managed class (its script's, or its engine class's) is managedClass or derives from it;
// false while no scripting bridge is installed.
bool IsComponentOfScriptClass(Component& component, void* managedClass);

// Primitive kinds of CreatePrimitive.
enum PrimitiveType : int
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
};
// A game object with Transform, MeshFilter (with the built-in mesh), a collider and a MeshRenderer (with the
// default material); null for an unknown kind.
GameObject* CreatePrimitive(int kind);

// Installs CanRemoveComponent as the removal check of DestroyObjectImmediate.
void InstallComponentRemovalCheck();
