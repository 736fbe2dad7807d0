// Internal calls of the object model: objects, game objects, components, behaviours and script components.
#define OXBEL_LOG_FILE "Runtime/Export/ObjectModelBindings"
#include <cstdio>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Utilities/LogAssert.h"

// The raise functions leave through the calling script's frame: every check that may raise comes before any
// local with a destructor, or in a helper whose locals are gone by then.

namespace
{
// Finds a component of classID on the game object that the script's component is attached to and
// returns that component's wrapper. The Component_get_ accessors below differ only in the class ID
// they pass.
MonoObject* ComponentOfAttached(MonoObject* self, int classID)
{
    return GetManagedWrapper(FindComponentOfClass(AttachedGameObject(self), classID));
}

MonoObject* ComponentOfGameObject(MonoObject* self, int classID)
{
    // Same lookup as ComponentOfAttached, but self is already the game object's own wrapper, so no
    // attached game object has to be resolved first.
    return GetManagedWrapper(FindComponentOfClass(*WrapperToObject<GameObject>(self), classID));
}

// The value of a tag name; raises OxbelException "Tag: %s is not defined!" for a name the tag manager lacks.
unsigned int TagFromNameOrRaise(MonoString* name)
{
    // The message buffer is declared outside the inner block so that it outlives the std::string.
    // The string is destroyed when the block closes, before the raise leaves through the script's
    // frame.
    char undefined[kExceptionMessageBufferSize];
    {
        std::string text = MonoStringToStdString(name);
        // A defined name returns at once. Only kUndefinedTag continues on to the copy and the
        // raise.
        unsigned int tag = StringToTag(text);
        if (tag != static_cast<unsigned int>(kUndefinedTag))
            return tag;
        // snprintf copies the name into the fixed buffer and truncates it to
        // kExceptionMessageBufferSize minus one characters, so the name survives the destruction
        // of text.
        snprintf(undefined, sizeof(undefined), "%s", text.c_str());
    }
    // When control gets here, the only local still alive is the plain char buffer, so leaving
    // through the raise skips no destructor.
    RaiseOxbelException("Tag: %s is not defined!", undefined);
}

MonoObject* Component_INTERNAL_get_transform(MonoObject* self)
{
    // Like the other Component_get_ accessors, this only forwards one class ID to
    // ComponentOfAttached.
    return ComponentOfAttached(self, ClassID(Transform));
}

MonoObject* Component_get_rigidbody(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(Rigidbody));
}

MonoObject* Component_get_light(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(Light));
}

MonoObject* Component_get_renderer(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(Renderer));
}

MonoObject* Component_get_audio(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(AudioSource));
}

MonoObject* Component_get_guiText(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(GUIText));
}

MonoObject* Component_get_guiTexture(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(GUITexture));
}

MonoObject* Component_get_collider(MonoObject* self)
{
    return ComponentOfAttached(self, ClassID(Collider));
}

MonoObject* GameObject_CreatePrimitive(int type)
{
    // The script's int goes to CreatePrimitive unchecked, and its result goes straight to
    // GetManagedWrapper.
    return GetManagedWrapper(CreatePrimitive(type));
}

bool GameObject_get_isStatic(MonoObject*)
{
    return false;
}

void GameObject_set_isStatic(MonoObject*, bool) {}

MonoObject* GameObject_get_transform(MonoObject* self)
{
    // Each GameObject_get_ component accessor forwards one class ID to ComponentOfGameObject. Only
    // that ID changes from one accessor to the next.
    return ComponentOfGameObject(self, ClassID(Transform));
}

MonoObject* GameObject_get_rigidbody(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Rigidbody));
}

MonoObject* GameObject_get_camera(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Camera));
}

MonoObject* GameObject_get_light(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Light));
}

MonoObject* GameObject_get_animation(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Animation));
}

MonoObject* GameObject_get_constantForce(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(ConstantForce));
}

MonoObject* GameObject_get_renderer(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Renderer));
}

MonoObject* GameObject_get_audio(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(AudioSource));
}

MonoObject* GameObject_get_guiText(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(GUIText));
}

MonoObject* GameObject_get_networkView(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(NetworkView));
}

MonoObject* GameObject_get_guiElement(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(GUIElement));
}

MonoObject* GameObject_get_guiTexture(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(GUITexture));
}

MonoObject* GameObject_get_collider(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(Collider));
}

MonoObject* GameObject_get_hingeJoint(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(HingeJoint));
}

MonoObject* GameObject_get_particleEmitter(MonoObject* self)
{
    return ComponentOfGameObject(self, ClassID(ParticleEmitter));
}

int GameObject_get_layer(MonoObject* self)
{
    // The native layer is unsigned and is cast to int for the script.
    return static_cast<int>(WrapperToObject<GameObject>(self)->GetLayer());
}

// The game object refuses a layer outside 0 to 31 with an error report.
void GameObject_set_layer(MonoObject* self, int layer)
{
    // The int reaches SetLayer as uint32_t, so a negative layer becomes a large unsigned value.
    // For example, -1 becomes 4294967295, which lies outside 0 to 31 like any other out-of-range
    // layer.
    WrapperToObject<GameObject>(self)->SetLayer(static_cast<uint32_t>(layer));
}

bool GameObject_get_active(MonoObject* self)
{
    return WrapperToObject<GameObject>(self)->IsActive();
}

void GameObject_set_active(MonoObject* self, bool active)
{
    GameObject* gameObject = WrapperToObject<GameObject>(self);
    // true calls Activate. false calls Deactivate and passes kDeactivateByScript.
    if (active)
        gameObject->Activate();
    else
        gameObject->Deactivate(kDeactivateByScript);
}

MonoString* GameObject_get_tag(MonoObject* self)
{
    const std::string& name = TagToString(WrapperToObject<GameObject>(self)->GetTag());
    // An empty name from TagToString raises instead of returning an empty string. name is only a
    // reference, so no destructor is skipped when the raise leaves.
    if (name.empty())
        RaiseOxbelException("GameObject has undefined tag!");
    return MonoStringFromStdString(name);
}

void GameObject_set_tag(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = WrapperToObject<GameObject>(self);
    // The tag is resolved before SetTag, and may raise at that point. The value is then narrowed
    // to 16 bits for the game object.
    gameObject->SetTag(static_cast<uint16_t>(TagFromNameOrRaise(name)));
}

bool GameObject_CompareTag(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = WrapperToObject<GameObject>(self);
    // An undefined name raises instead of giving false, so CompareTag with a misspelt tag ends in
    // an exception rather than a comparison.
    return TagFromNameOrRaise(name) == gameObject->GetTag();
}

MonoObject* GameObject_FindGameObjectWithTag(MonoString* name)
{
    // The tag is resolved first, so an undefined one raises before any search runs.
    return GetManagedWrapper(FindGameObjectWithTag(static_cast<int>(TagFromNameOrRaise(name))));
}

// The scratch list keeps its capacity between calls.
MonoArray* GameObject_FindGameObjectsWithTag(MonoString* name)
{
    // The list is allocated on the first call and never deleted, so it stays valid for every later
    // call. Each call clears it before filling it again.
    static std::vector<GameObject*>* found = new std::vector<GameObject*>;
    // The tag is resolved before objects, the only local here with a destructor, is constructed,
    // so a raise leaves nothing to destroy.
    int tag = static_cast<int>(TagFromNameOrRaise(name));
    found->clear();
    FindGameObjectsWithTag(tag, *found);
    // The GameObject pointers are copied into an Object* vector because CreateMonoArrayOfWrappers
    // takes Object pointers. The element class of the managed array is still GameObject.
    std::vector<Object*> objects(found->begin(), found->end());
    return CreateMonoArrayOfWrappers(objects.data(), static_cast<int>(objects.size()), ClassID(GameObject));
}

// A null clip is ignored.
void GameObject_SampleAnimation(MonoObject* self, MonoObject* clip, float time)
{
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    // The game object goes through WrapperToObject. The clip goes through the null-tolerant
    // lookup, so a null clip skips the sample.
    if (AnimationClip* animationClip = WrapperToObjectOrNull<AnimationClip>(clip))
        SampleAnimation(gameObject, *animationClip, time);
}

void GameObject_PlayAnimation(MonoObject*, MonoObject*)
{
    // Only an error is logged. Neither the game object nor the clip is touched, and the stop call
    // below behaves the same way.
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Play();");
}

void GameObject_StopAnimation(MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

MonoObject* GameObject_Find(MonoString* path)
{
    // The temporary std::string lives until the end of this full expression, so its c_str stays
    // valid for the whole search. A path that matches no active transform gives null to the
    // script.
    Transform* found = FindActiveTransformWithPath(MonoStringToStdString(path).c_str());
    return found ? GetManagedWrapper(found->GetGameObjectPtr()) : nullptr;
}

MonoObject* Object_Internal_CloneSingle(MonoObject* original)
{
    // The native object behind the wrapper is cloned, and the wrapper of the clone is returned.
    return GetManagedWrapper(CloneObject(*WrapperToObject<Object>(original)));
}

MonoObject* Object_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* original, const Vector3f* position,
                                                            const Quaternionf* rotation)
{
    // Position and rotation arrive from the script by pointer and are dereferenced as given.
    return GetManagedWrapper(Instantiate(*WrapperToObject<Object>(original), *position, *rotation));
}

MonoString* Object_get_name(MonoObject* self)
{
    // The name is handed to the script as UTF-8 text.
    return MonoStringFromUTF8(WrapperToObject<Object>(self)->GetName());
}

void Object_set_name(MonoObject* self, MonoString* name)
{
    Object* object = WrapperToObject<Object>(self);
    // The temporary string lives until SetName returns, so the pointer handed over is valid for
    // the whole call.
    object->SetName(MonoStringToStdString(name).c_str());
}

void Object_DontDestroyOnLoad(MonoObject* target)
{
    // A null target resolves to null and is ignored.
    if (Object* object = WrapperToObjectOrNull<Object>(target))
        DontDestroyOnLoad(object);
}

MonoString* Object_ToString(MonoObject* object)
{
    // The null-tolerant lookup means DescribeObject receives null when the wrapper is null.
    return MonoStringFromStdString(DescribeObject(WrapperToObjectOrNull<Object>(object)));
}

// Each entry pairs a managed method's full name (namespace, class and method) with the native
// function bound to it. The class name must agree with the InternalCallClass built from the table.
const InternalCallEntry kBehaviourEntries[] = {
    {"OxbelEngine.Behaviour::set_enabled", OXBEL_INTERNAL_CALL(Behaviour_set_enabled)},
};
const InternalCallEntry kComponentEntries[] = {
    {"OxbelEngine.Component::INTERNAL_get_transform", OXBEL_INTERNAL_CALL(Component_INTERNAL_get_transform)},
    {"OxbelEngine.Component::get_rigidbody", OXBEL_INTERNAL_CALL(Component_get_rigidbody)},
    {"OxbelEngine.Component::get_light", OXBEL_INTERNAL_CALL(Component_get_light)},
    {"OxbelEngine.Component::get_renderer", OXBEL_INTERNAL_CALL(Component_get_renderer)},
    {"OxbelEngine.Component::get_audio", OXBEL_INTERNAL_CALL(Component_get_audio)},
    {"OxbelEngine.Component::get_guiText", OXBEL_INTERNAL_CALL(Component_get_guiText)},
    {"OxbelEngine.Component::get_guiTexture", OXBEL_INTERNAL_CALL(Component_get_guiTexture)},
    {"OxbelEngine.Component::get_collider", OXBEL_INTERNAL_CALL(Component_get_collider)},
    {"OxbelEngine.Component::get_gameObject", OXBEL_INTERNAL_CALL(Component_get_gameObject)},
    {"OxbelEngine.Component::GetComponent", OXBEL_INTERNAL_CALL(Component_GetComponent)},
    {"OxbelEngine.Component::GetComponents", OXBEL_INTERNAL_CALL(Component_GetComponents)},
};
// The count 41 given to kGameObjectInternalCalls must equal the number of entries in this table,
// so any entry added here needs that count raised.
const InternalCallEntry kGameObjectEntries[] = {
    {"OxbelEngine.GameObject::CreatePrimitive", OXBEL_INTERNAL_CALL(GameObject_CreatePrimitive)},
    {"OxbelEngine.GameObject::GetComponent", OXBEL_INTERNAL_CALL(GameObject_GetComponent)},
    {"OxbelEngine.GameObject::GetComponentByName", OXBEL_INTERNAL_CALL(GameObject_GetComponentByName)},
    {"OxbelEngine.GameObject::get_isStatic", OXBEL_INTERNAL_CALL(GameObject_get_isStatic)},
    {"OxbelEngine.GameObject::set_isStatic", OXBEL_INTERNAL_CALL(GameObject_set_isStatic)},
    {"OxbelEngine.GameObject::GetComponents", OXBEL_INTERNAL_CALL(GameObject_GetComponents)},
    {"OxbelEngine.GameObject::GetComponentsWithCorrectReturnType",
     OXBEL_INTERNAL_CALL(GameObject_GetComponentsWithCorrectReturnType)},
    {"OxbelEngine.GameObject::get_transform", OXBEL_INTERNAL_CALL(GameObject_get_transform)},
    {"OxbelEngine.GameObject::get_rigidbody", OXBEL_INTERNAL_CALL(GameObject_get_rigidbody)},
    {"OxbelEngine.GameObject::get_camera", OXBEL_INTERNAL_CALL(GameObject_get_camera)},
    {"OxbelEngine.GameObject::get_light", OXBEL_INTERNAL_CALL(GameObject_get_light)},
    {"OxbelEngine.GameObject::get_animation", OXBEL_INTERNAL_CALL(GameObject_get_animation)},
    {"OxbelEngine.GameObject::get_constantForce", OXBEL_INTERNAL_CALL(GameObject_get_constantForce)},
    {"OxbelEngine.GameObject::get_renderer", OXBEL_INTERNAL_CALL(GameObject_get_renderer)},
    {"OxbelEngine.GameObject::get_audio", OXBEL_INTERNAL_CALL(GameObject_get_audio)},
    {"OxbelEngine.GameObject::get_guiText", OXBEL_INTERNAL_CALL(GameObject_get_guiText)},
    {"OxbelEngine.GameObject::get_networkView", OXBEL_INTERNAL_CALL(GameObject_get_networkView)},
    {"OxbelEngine.GameObject::get_guiElement", OXBEL_INTERNAL_CALL(GameObject_get_guiElement)},
    {"OxbelEngine.GameObject::get_guiTexture", OXBEL_INTERNAL_CALL(GameObject_get_guiTexture)},
    {"OxbelEngine.GameObject::get_collider", OXBEL_INTERNAL_CALL(GameObject_get_collider)},
    {"OxbelEngine.GameObject::get_hingeJoint", OXBEL_INTERNAL_CALL(GameObject_get_hingeJoint)},
    {"OxbelEngine.GameObject::get_particleEmitter", OXBEL_INTERNAL_CALL(GameObject_get_particleEmitter)},
    {"OxbelEngine.GameObject::get_layer", OXBEL_INTERNAL_CALL(GameObject_get_layer)},
    {"OxbelEngine.GameObject::set_layer", OXBEL_INTERNAL_CALL(GameObject_set_layer)},
    {"OxbelEngine.GameObject::get_active", OXBEL_INTERNAL_CALL(GameObject_get_active)},
    {"OxbelEngine.GameObject::set_active", OXBEL_INTERNAL_CALL(GameObject_set_active)},
    {"OxbelEngine.GameObject::get_tag", OXBEL_INTERNAL_CALL(GameObject_get_tag)},
    {"OxbelEngine.GameObject::set_tag", OXBEL_INTERNAL_CALL(GameObject_set_tag)},
    {"OxbelEngine.GameObject::CompareTag", OXBEL_INTERNAL_CALL(GameObject_CompareTag)},
    {"OxbelEngine.GameObject::FindGameObjectWithTag", OXBEL_INTERNAL_CALL(GameObject_FindGameObjectWithTag)},
    {"OxbelEngine.GameObject::FindGameObjectsWithTag", OXBEL_INTERNAL_CALL(GameObject_FindGameObjectsWithTag)},
    {"OxbelEngine.GameObject::SendMessageUpwards", OXBEL_INTERNAL_CALL(GameObject_SendMessageUpwards)},
    {"OxbelEngine.GameObject::SendMessage", OXBEL_INTERNAL_CALL(GameObject_SendMessage)},
    {"OxbelEngine.GameObject::BroadcastMessage", OXBEL_INTERNAL_CALL(GameObject_BroadcastMessage)},
    {"OxbelEngine.GameObject::AddComponent", OXBEL_INTERNAL_CALL(GameObject_AddComponent)},
    {"OxbelEngine.GameObject::Internal_AddComponentWithType",
     OXBEL_INTERNAL_CALL(GameObject_Internal_AddComponentWithType)},
    {"OxbelEngine.GameObject::Internal_CreateGameObject", OXBEL_INTERNAL_CALL(GameObject_Internal_CreateGameObject)},
    {"OxbelEngine.GameObject::SampleAnimation", OXBEL_INTERNAL_CALL(GameObject_SampleAnimation)},
    {"OxbelEngine.GameObject::PlayAnimation", OXBEL_INTERNAL_CALL(GameObject_PlayAnimation)},
    {"OxbelEngine.GameObject::StopAnimation", OXBEL_INTERNAL_CALL(GameObject_StopAnimation)},
    {"OxbelEngine.GameObject::Find", OXBEL_INTERNAL_CALL(GameObject_Find)},
};
const InternalCallEntry kMonoBehaviourEntries[] = {
    {"OxbelEngine.MonoBehaviour::Invoke", OXBEL_INTERNAL_CALL(MonoBehaviour_Invoke)},
    {"OxbelEngine.MonoBehaviour::InvokeRepeating", OXBEL_INTERNAL_CALL(MonoBehaviour_InvokeRepeating)},
    {"OxbelEngine.MonoBehaviour::CancelInvoke", OXBEL_INTERNAL_CALL(MonoBehaviour_CancelInvoke)},
    {"OxbelEngine.MonoBehaviour::StartCoroutine_Auto", OXBEL_INTERNAL_CALL(MonoBehaviour_StartCoroutine_Auto)},
    {"OxbelEngine.MonoBehaviour::StartCoroutine", OXBEL_INTERNAL_CALL(MonoBehaviour_StartCoroutine)},
    {"OxbelEngine.MonoBehaviour::StopCoroutine", OXBEL_INTERNAL_CALL(MonoBehaviour_StopCoroutine)},
    {"OxbelEngine.MonoBehaviour::.ctor", OXBEL_INTERNAL_CALL(MonoBehaviour_ctor)},
};
const InternalCallEntry kObjectEntries[] = {
    {"OxbelEngine.Object::CompareBaseObjects", OXBEL_INTERNAL_CALL(Object_CompareBaseObjects)},
    {"OxbelEngine.Object::Internal_CloneSingle", OXBEL_INTERNAL_CALL(Object_Internal_CloneSingle)},
    {"OxbelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
     OXBEL_INTERNAL_CALL(Object_INTERNAL_CALL_Internal_InstantiateSingle)},
    {"OxbelEngine.Object::Destroy", OXBEL_INTERNAL_CALL(Object_Destroy)},
    {"OxbelEngine.Object::DestroyImmediate", OXBEL_INTERNAL_CALL(Object_DestroyImmediate)},
    {"OxbelEngine.Object::FindObjectsOfType", OXBEL_INTERNAL_CALL(Object_FindObjectsOfType)},
    {"OxbelEngine.Object::get_name", OXBEL_INTERNAL_CALL(Object_get_name)},
    {"OxbelEngine.Object::set_name", OXBEL_INTERNAL_CALL(Object_set_name)},
    {"OxbelEngine.Object::DontDestroyOnLoad", OXBEL_INTERNAL_CALL(Object_DontDestroyOnLoad)},
    {"OxbelEngine.Object::ToString", OXBEL_INTERNAL_CALL(Object_ToString)},
};
const InternalCallEntry kScriptableObjectEntries[] = {
    {"OxbelEngine.ScriptableObject::.ctor", OXBEL_INTERNAL_CALL(ScriptableObject_ctor)},
};
} // namespace

// Each count is written by hand and equals the number of entries in its table: 1, 11, 41, 7, 10
// and 1. Adding an entry to a table means raising its count too.
extern const InternalCallClass kBehaviourInternalCalls = {"Behaviour", kBehaviourEntries, 1};
extern const InternalCallClass kComponentInternalCalls = {"Component", kComponentEntries, 11};
extern const InternalCallClass kGameObjectInternalCalls = {"GameObject", kGameObjectEntries, 41};
extern const InternalCallClass kMonoBehaviourInternalCalls = {"MonoBehaviour", kMonoBehaviourEntries, 7};
extern const InternalCallClass kObjectInternalCalls = {"Object", kObjectEntries, 10};
extern const InternalCallClass kScriptableObjectInternalCalls = {"ScriptableObject", kScriptableObjectEntries, 1};
