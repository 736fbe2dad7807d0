// Implements the engine side of script calls on game objects: sending, sending upwards and
// broadcasting messages, finding and adding components by managed type or name, finding objects of
// a type, destroying objects, comparing wrappers and creating scriptable objects. Any call into
// script code may destroy or deactivate objects, so loops that invoke scripts keep instance IDs
// and re-resolve them after each call instead of trusting raw pointers. A managed class is matched
// by engine class ID when it lies in the engine image and does not derive from MonoBehaviour,
// otherwise by a subclass test on each script instance's class.
#define OXBEL_LOG_FILE "Runtime/Mono/ScriptMessages"
#include "Runtime/Mono/ScriptMessages.h"

#include <algorithm>
#include <vector>

#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/TemporaryAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool IsEngineClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    // True only for classes in the engine's own image; with no scripting manager, every class
    // counts as a script class.
    return manager && mono_class_get_image(klass) == manager->GetEngineImage();
}

bool DerivesFromMonoBehaviour(MonoClass* klass)
{
    MonoClass* behaviourClass = CommonClass(kCommonMonoBehaviour);
    // The last argument makes implemented interfaces count as well.
    return behaviourClass && mono_class_is_subclass_of(klass, behaviourClass, 1);
}

bool ScriptComponentMatches(GameObject& gameObject, int index, MonoClass* klass)
{
    // The cheap class-ID test comes before touching the managed instance, and a script component
    // without an instance never matches.
    if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(index), ClassID(MonoBehaviour)))
        return false;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    MonoObject* instance = behaviour ? behaviour->GetInstance() : nullptr;
    return instance && mono_class_is_subclass_of(mono_object_get_class(instance), klass, 1);
}

// Writes the components of the game object of the managed type into found (room for every component), in list
// order; first only when asked. Answers how many were written.
int CollectComponents(GameObject& gameObject, MonoClass* klass, bool firstOnly, Object** found)
{
    // Engine classes outside the MonoBehaviour branch are matched by the class ID of their name;
    // an engine class whose name has no class ID matches nothing, and 0 is returned at once.
    bool engineAssembly = IsEngineClass(klass) && !DerivesFromMonoBehaviour(klass);
    int classID = engineAssembly ? StringToClassID(mono_class_get_name(klass)) : -1;
    if (engineAssembly && classID == -1)
        return 0;
    int count = 0;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        bool matches = engineAssembly ? IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID)
                                      : ScriptComponentMatches(gameObject, i, klass);
        if (!matches)
            continue;
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            found[count++] = component;
        // With firstOnly the loop stops after one component has been written, so found needs room
        // for just one.
        if (firstOnly && count > 0)
            break;
    }
    return count;
}

bool IsInScene(Object& object)
{
    // Persistent objects never count. Scriptable-object behaviours count whatever their active
    // state; game objects and other components count by their active state; anything else always
    // counts.
    if (object.IsPersistent())
        return false;
    if (GameObject* gameObject = DynamicCastByClassID<GameObject>(&object))
        return gameObject->IsActive();
    if (MonoBehaviour* behaviour = DynamicCastMonoBehaviour(&object))
        return behaviour->GetScriptType() == kScriptTypeScriptableObjectDerived || behaviour->IsActive();
    if (Component* component = DynamicCastByClassID<Component>(&object))
        return component->IsActive();
    return true;
}

// A script reached by a message may destroy game objects, its own included, before the message has gone on:
// after every script call the objects still to be visited are looked up again by instance ID.
GameObject* LiveGameObject(int instanceID)
{
    return DynamicCastByClassID<GameObject>(InstanceIDToObject(instanceID));
}

bool IsNullLike(MonoObject* wrapper)
{
    if (!wrapper)
        return true;
    ManagedWrapperFields* fields = GetWrapperFields(wrapper);
    // A wrapper is null-like when it has no cached native pointer and its instance ID resolves to
    // nothing, so the wrapper of a destroyed object compares equal to null.
    return !fields->cachedPtr && !DereferenceInstanceID(fields->instanceID);
}
} // namespace

bool SendMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    // An inactive game object gets no message, and the result is false.
    if (!gameObject.IsActive())
        return false;
    const int gameObjectID = gameObject.GetInstanceID();
    GameObject* target = &gameObject;
    bool found = false;
    for (int i = 0; i < target->GetComponentCount(); ++i)
    {
        // An exact class-ID comparison: only components whose class ID is exactly MonoBehaviour
        // are visited.
        if (target->GetComponentClassIDAtIndex(i) != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(target->GetComponentPtrAtIndex(i));
        if (!behaviour || !behaviour->GetInstance())
            continue;
        if (MonoMethod* method = behaviour->FindMethod(methodName))
        {
            behaviour->InvokeMethodOrCoroutine(method, argument);
            found = true;
            // After each invoked method the game object is looked up again by its ID, and the loop
            // stops if a script destroyed it.
            target = LiveGameObject(gameObjectID);
            if (!target)
                break;
        }
        // A script may have destroyed components of the list or deactivated the game object.
        if (!target->IsActive())
            break;
    }
    // True when at least one script had the method, even if the object was destroyed afterwards.
    return found;
}

bool SendMessageUpwardsToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    const int gameObjectID = gameObject.GetInstanceID();
    bool found = SendMessageToScripts(gameObject, methodName, argument);
    // The sender may be gone after its own scripts ran; then no parent is visited.
    GameObject* live = LiveGameObject(gameObjectID);
    Transform* transform = live ? FindComponentOfClass<Transform>(*live) : nullptr;
    for (Transform* parent = transform ? transform->GetParent() : nullptr; parent;)
    {
        const int parentID = parent->GetInstanceID();
        if (GameObject* parentObject = parent->GetGameObjectPtr())
            found |= SendMessageToScripts(*parentObject, methodName, argument);
        // Each parent is re-resolved by instance ID after its scripts ran, and the walk goes on
        // from its current parent; a destroyed parent ends the walk.
        Transform* liveParent = DynamicCastByClassID<Transform>(InstanceIDToObject(parentID));
        parent = liveParent ? liveParent->GetParent() : nullptr;
    }
    return found;
}

bool BroadcastMessageToScripts(GameObject& gameObject, const char* methodName, MonoObject* argument)
{
    const int gameObjectID = gameObject.GetInstanceID();
    // Depth-first: the object itself first, then each child's whole subtree in child order.
    bool found = SendMessageToScripts(gameObject, methodName, argument);
    GameObject* live = LiveGameObject(gameObjectID);
    Transform* transform = live ? FindComponentOfClass<Transform>(*live) : nullptr;
    if (!transform)
        return found;
    // Instance IDs: a script may change the hierarchy while the message travels.
    std::vector<int> children;
    // Child IDs are gathered before any child gets the message, so children added meanwhile are
    // not reached and destroyed ones are skipped by the lookup.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            children.push_back(child->GetGameObjectInstanceID());
    for (int childID : children)
        if (GameObject* child = DynamicCastByClassID<GameObject>(InstanceIDToObject(childID)))
            found |= BroadcastMessageToScripts(*child, methodName, argument);
    return found;
}

MonoObject* GetComponentOfType(GameObject& gameObject, MonoObject* systemType)
{
    MonoClass* klass = MonoClassFromSystemType(systemType);
    if (!klass)
        return nullptr;
    Object* found = nullptr;
    // A single slot is enough because firstOnly stops after the first match.
    return CollectComponents(gameObject, klass, true, &found) > 0 ? GetManagedWrapper(found) : nullptr;
}

MonoArray* GetComponentsOfType(GameObject& gameObject, MonoObject* systemType, bool typed)
{
    MonoClass* klass = MonoClassFromSystemType(systemType);
    // Untyped requests build a Component array and typed ones an array of the requested class; a
    // missing element class gives null rather than an empty array.
    MonoClass* elementClass = typed ? klass : CommonClass(kCommonComponent);
    if (!elementClass)
        return nullptr;
    // Scratch memory of the frame: scripts ask for component lists every frame.
    TemporaryAllocator scratch(GetFrameArena());
    int capacity = gameObject.GetComponentCount();
    // Room for every component plus one, so a game object without components still asks for a
    // nonzero block; for example, three components take four slots.
    Object** found = static_cast<Object**>(scratch.Allocate(sizeof(Object*) * static_cast<size_t>(capacity + 1)));
    // A failed allocation or an unresolved type gives a zero-length array.
    int count = klass && found ? CollectComponents(gameObject, klass, false, found) : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
    for (int i = 0; array && i < count; ++i)
        mono_array_setref(array, i, GetManagedWrapper(found[i]));
    return array;
}

MonoObject* GetComponentByName(GameObject& gameObject, const std::string& className)
{
    int classID = StringToClassID(className);
    // Engine component class names go by class ID. Any other name is looked up as a script class
    // through the installed queries, and the answer is null when none are installed.
    if (classID != -1 && IsDerivedFromClassID(classID, ClassID(Component)))
        return GetManagedWrapper(FindComponentOfClass(gameObject, classID));
    ScriptComponentQueries* queries = GetScriptComponentQueries();
    MonoScript* script = queries ? queries->FindScriptByClassName(className) : nullptr;
    if (!script || !script->GetClass())
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (ScriptComponentMatches(gameObject, i, script->GetClass()))
            return static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i))->GetInstance();
    return nullptr;
}

MonoObject* AddComponentWithType(GameObject& gameObject, MonoObject* systemType)
{
    MonoClass* klass = MonoClassFromSystemType(systemType);
    if (!klass)
        return nullptr;
    MonoScript* script = nullptr;
    int classID = ClassID(MonoBehaviour);
    // Script classes, and engine-image classes deriving from MonoBehaviour, become script
    // components: an existing script asset is reused, or one is created for the class. Other
    // engine classes are added by the class ID of their name.
    if (!IsEngineClass(klass) || DerivesFromMonoBehaviour(klass))
    {
        ScriptComponentQueries* queries = GetScriptComponentQueries();
        script = queries ? queries->FindScriptForClass(klass) : nullptr;
        if (!script)
            script = CreateMonoScriptForClass(klass);
    }
    else
        classID = StringToClassID(mono_class_get_name(klass));
    std::string error;
    Component* component = AddComponent(gameObject, classID, script, &error);
    if (!component)
    {
        if (!error.empty()) // else its own Awake destroyed it
            ReportLogMessageString(error, 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog, gameObject.GetInstanceID());
        return nullptr;
    }
    return GetManagedWrapper(component);
}

MonoObject* AddComponentByName(GameObject& gameObject, const std::string& className)
{
    std::string error;
    Component* component = ::AddComponentByName(gameObject, className, &error);
    if (!component)
    {
        if (!error.empty()) // else its own Awake destroyed it
            ReportLogMessageString(error, 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog, gameObject.GetInstanceID());
        return nullptr;
    }
    return GetManagedWrapper(component);
}

GameObject* CreateGameObjectForScript(const std::string* name)
{
    // A null name gives "New Game Object"; every object created here gets a Transform.
    return &CreateGameObject(name ? *name : std::string("New Game Object"), {"Transform"});
}

void DisableBehavioursOfGameObject(GameObject& gameObject)
{
    // Disabling runs OnDisable, which may destroy the game object.
    const int gameObjectID = gameObject.GetInstanceID();
    GameObject* target = &gameObject;
    for (int i = 0; i < target->GetComponentCount(); ++i)
    {
        // Every Behaviour is disabled, including ones that are already disabled.
        if (!IsDerivedFromClassID(target->GetComponentClassIDAtIndex(i), ClassID(Behaviour)))
            continue;
        if (Component* component = target->GetComponentPtrAtIndex(i))
        {
            static_cast<Behaviour*>(component)->SetEnabled(false);
            // After each disable the game object is looked up again; if OnDisable destroyed it,
            // the remaining components are left alone.
            target = LiveGameObject(gameObjectID);
            if (!target)
                return;
        }
    }
}

void DestroyObjectFromScript(int instanceID, float delay)
{
    Object* object = DereferenceInstanceID(instanceID);
    if (!object)
        return;
    // A delay of zero or less disables first: a Behaviour itself, or a game object's behaviours
    // and then those of its direct children only, not deeper descendants.
    if (delay <= 0.0F)
    {
        if (Behaviour* behaviour = DynamicCastByClassID<Behaviour>(object))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = DynamicCastByClassID<GameObject>(object))
        {
            DisableBehavioursOfGameObject(*gameObject);
            GameObject* live = LiveGameObject(instanceID);
            Transform* transform = live ? FindComponentOfClass<Transform>(*live) : nullptr;
            std::vector<int> children;
            // Child IDs are collected before any child is disabled, since disabling runs scripts
            // that may change the hierarchy.
            for (int i = 0; transform && i < transform->GetChildrenCount(); ++i)
                if (Transform* child = transform->GetChild(i))
                    children.push_back(child->GetGameObjectInstanceID());
            for (int childID : children)
                if (GameObject* childObject = LiveGameObject(childID))
                    DisableBehavioursOfGameObject(*childObject);
        }
        // A script told it is disabled may have destroyed the object already.
        object = InstanceIDToObject(instanceID);
        if (!object)
            return;
    }
    // Destruction always goes through the delayed path, with the delay passed on unchanged even
    // when it is zero or negative.
    DestroyObjectDelayed(object, delay);
}

void DestroyObjectImmediateFromScript(Object* object)
{
    if (object)
        DestroyObjectImmediate(object, false);
}

bool CompareBaseObjects(MonoObject* a, MonoObject* b)
{
    bool aNull = IsNullLike(a);
    bool bNull = IsNullLike(b);
    // Two null-like wrappers are equal, and a null-like wrapper never equals a live one. Otherwise
    // equality is by instance ID, so two distinct wrappers of one object compare equal.
    if (aNull || bNull)
        return aNull && bNull;
    return GetWrapperFields(a)->instanceID == GetWrapperFields(b)->instanceID;
}

MonoArray* FindAllObjectsOfType(MonoObject* systemType, int mode)
{
    MonoClass* klass = MonoClassFromSystemType(systemType);
    if (!klass)
    {
        ReportLogMessage("FindAllObjectsOfType: Invalid Type", 0, OXBEL_LOG_FILE, __LINE__, kLogModeError);
        return nullptr;
    }
    int classID = GetEngineClassIDOfMonoClass(klass);
    if (classID == -1)
    {
        ReportLogMessageString(Format("FindAllObjectsOfType: The type has to be derived from OxbelEngine.Object. Type "
                                      "is %s.",
                                      mono_class_get_name(klass)),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError);
        return nullptr;
    }
    std::vector<int> instanceIDs;
    FindObjectIDsOfType(classID, &instanceIDs);
    // Sorting by instance ID gives the returned array a stable order.
    std::sort(instanceIDs.begin(), instanceIDs.end());
    std::vector<MonoObject*> kept;
    for (int instanceID : instanceIDs)
    {
        Object* object = DereferenceInstanceID(instanceID);
        if (!object)
            continue;
        bool hidden = (object->GetHideFlags() & kDontUnloadUnusedAsset) != 0;
        // Objects flagged kDontUnloadUnusedAsset are taken only in mode 2. Other objects are all
        // taken in modes 0 and 2, but in mode 1 only when in a scene.
        bool taken = hidden ? mode == 2 : (mode != 1 || IsInScene(*object));
        if (!taken)
            continue;
        MonoObject* wrapper = GetManagedWrapper(object);
        if (!wrapper)
            continue;
        // For script components the class ID only says MonoBehaviour, so the wrapper's managed
        // class is also tested against the requested class.
        if (object->IsDerivedFrom(ClassID(MonoBehaviour)) &&
            !mono_class_is_subclass_of(mono_object_get_class(wrapper), klass, 1))
            continue;
        kept.push_back(wrapper);
    }
    MonoArray* array = mono_array_new(mono_domain_get(), klass, kept.size());
    for (size_t i = 0; array && i < kept.size(); ++i)
        mono_array_setref(array, i, kept[i]);
    return array;
}

MonoScript* GetScriptForScriptableObjectClass(MonoClass* klass)
{
    if (!klass)
    {
        ReportLogMessage("Instance couldn't be created because type was null.", 0, OXBEL_LOG_FILE, __LINE__,
                         kLogModeError);
        return nullptr;
    }
    const char* name = mono_class_get_name(klass);
    ScriptComponentQueries* queries = GetScriptComponentQueries();
    MonoScript* script = queries ? queries->FindScriptForClass(klass) : nullptr;
    if (!script)
    {
        ReportLogMessageString(
            Format("Instance of %s couldn't be created because there is no script with that name.", name), 0,
            OXBEL_LOG_FILE, __LINE__, kLogModeError);
        return nullptr;
    }
    int type = script->GetScriptType();
    // Only scripts typed as scriptable-object classes, runtime or editor, qualify, and their class
    // must exist, that is, compile.
    if (type == kScriptTypeScriptableObjectDerived || type == kScriptTypeEditorScriptableObject)
    {
        if (script->GetClass())
            return script;
        ReportLogMessageString(Format("Instance of %s couldn't be created. All script needs to successfully compile "
                                      "first!",
                                      name),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError);
        return nullptr;
    }
    ReportLogMessageString(Format("Instance of %s couldn't be created. The the script class needs to derive from "
                                  "ScriptableObject.",
                                  name),
                           0, OXBEL_LOG_FILE, __LINE__, kLogModeError);
    return nullptr;
}

MonoObject* CreateScriptableObjectForManagedObject(MonoObject* managedObject)
{
    // A null object, or one whose wrapper already has a native pointer, is returned unchanged.
    if (!managedObject || GetWrapperFields(managedObject)->cachedPtr)
        return managedObject;
    MonoClass* klass = mono_object_get_class(managedObject);
    const char* nameSpace = mono_class_get_namespace(klass);
    const char* name = mono_class_get_name(klass);
    // Reached when a ScriptableObject subclass was created with new. After the warning, a native
    // MonoBehaviour is produced and bound to the existing managed object. For example, namespace
    // Game and class Settings give "Game.Settings must be instantiated…"; an empty namespace drops
    // the dot.
    ReportLogMessageString(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method "
                                  "instead of new %s.",
                                  nameSpace, *nameSpace ? "." : "", name, name),
                           0, OXBEL_LOG_FILE, __LINE__, kLogModeScriptWarning);
    MonoScript* script = GetScriptForScriptableObjectClass(klass);
    if (!script)
        return managedObject;
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    if (!behaviour)
        return managedObject;
    // The script and the existing managed object are bound first, then the reset and created
    // notification run on the behaviour.
    behaviour->SetScript(script, managedObject);
    ResetAndCreateNotify(*behaviour);
    return managedObject;
}

void ResetAndCreateNotify(Object& object)
{
    object.Reset();
    object.ResetWithContext();
    object.DidLoad(kDidLoadCreated);
}
