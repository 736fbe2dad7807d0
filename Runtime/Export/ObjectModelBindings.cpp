// Internal calls of the object model: objects, game objects, components, behaviours, script components and transforms.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{

OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_transform, "OxbelEngine.Component::get_transform")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_rigidbody, "OxbelEngine.Component::get_rigidbody")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_light, "OxbelEngine.Component::get_light")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_renderer, "OxbelEngine.Component::get_renderer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_audio, "OxbelEngine.Component::get_audio")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_guiText, "OxbelEngine.Component::get_guiText")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_guiTexture, "OxbelEngine.Component::get_guiTexture")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Component_get_collider, "OxbelEngine.Component::get_collider")

OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_CreatePrimitive, "OxbelEngine.GameObject::CreatePrimitive")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_isStatic, "OxbelEngine.GameObject::get_isStatic")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_set_isStatic, "OxbelEngine.GameObject::set_isStatic")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_transform, "OxbelEngine.GameObject::get_transform")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_rigidbody, "OxbelEngine.GameObject::get_rigidbody")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_camera, "OxbelEngine.GameObject::get_camera")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_light, "OxbelEngine.GameObject::get_light")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_animation, "OxbelEngine.GameObject::get_animation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_constantForce, "OxbelEngine.GameObject::get_constantForce")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_renderer, "OxbelEngine.GameObject::get_renderer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_audio, "OxbelEngine.GameObject::get_audio")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_guiText, "OxbelEngine.GameObject::get_guiText")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_networkView, "OxbelEngine.GameObject::get_networkView")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_guiElement, "OxbelEngine.GameObject::get_guiElement")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_guiTexture, "OxbelEngine.GameObject::get_guiTexture")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_collider, "OxbelEngine.GameObject::get_collider")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_hingeJoint, "OxbelEngine.GameObject::get_hingeJoint")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_particleEmitter, "OxbelEngine.GameObject::get_particleEmitter")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_layer, "OxbelEngine.GameObject::get_layer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_set_layer, "OxbelEngine.GameObject::set_layer")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_active, "OxbelEngine.GameObject::get_active")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_set_active, "OxbelEngine.GameObject::set_active")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_get_tag, "OxbelEngine.GameObject::get_tag")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_set_tag, "OxbelEngine.GameObject::set_tag")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_CompareTag, "OxbelEngine.GameObject::CompareTag")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_FindGameObjectWithTag, "OxbelEngine.GameObject::FindGameObjectWithTag")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_FindGameObjectsWithTag, "OxbelEngine.GameObject::FindGameObjectsWithTag")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_SampleAnimation, "OxbelEngine.GameObject::SampleAnimation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_PlayAnimation, "OxbelEngine.GameObject::PlayAnimation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_StopAnimation, "OxbelEngine.GameObject::StopAnimation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(GameObject_Find, "OxbelEngine.GameObject::Find")


OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_Internal_CloneSingle, "OxbelEngine.Object::Internal_CloneSingle")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_INTERNAL_CALL_Internal_InstantiateSingle, "OxbelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_get_name, "OxbelEngine.Object::get_name")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_set_name, "OxbelEngine.Object::set_name")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_DontDestroyOnLoad, "OxbelEngine.Object::DontDestroyOnLoad")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Object_ToString, "OxbelEngine.Object::ToString")


OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_position, "OxbelEngine.Transform::INTERNAL_get_position")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_position, "OxbelEngine.Transform::INTERNAL_set_position")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_localPosition, "OxbelEngine.Transform::INTERNAL_get_localPosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_localPosition, "OxbelEngine.Transform::INTERNAL_set_localPosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_localEulerAngles, "OxbelEngine.Transform::INTERNAL_get_localEulerAngles")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_localEulerAngles, "OxbelEngine.Transform::INTERNAL_set_localEulerAngles")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_rotation, "OxbelEngine.Transform::INTERNAL_get_rotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_rotation, "OxbelEngine.Transform::INTERNAL_set_rotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_localRotation, "OxbelEngine.Transform::INTERNAL_get_localRotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_localRotation, "OxbelEngine.Transform::INTERNAL_set_localRotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_localScale, "OxbelEngine.Transform::INTERNAL_get_localScale")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_set_localScale, "OxbelEngine.Transform::INTERNAL_set_localScale")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_get_parent, "OxbelEngine.Transform::get_parent")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_set_parent, "OxbelEngine.Transform::set_parent")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_worldToLocalMatrix, "OxbelEngine.Transform::INTERNAL_get_worldToLocalMatrix")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_localToWorldMatrix, "OxbelEngine.Transform::INTERNAL_get_localToWorldMatrix")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_LookAt, "OxbelEngine.Transform::INTERNAL_CALL_LookAt")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformDirection, "OxbelEngine.Transform::INTERNAL_CALL_TransformDirection")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformDirection, "OxbelEngine.Transform::INTERNAL_CALL_InverseTransformDirection")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformPoint, "OxbelEngine.Transform::INTERNAL_CALL_TransformPoint")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformPoint, "OxbelEngine.Transform::INTERNAL_CALL_InverseTransformPoint")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_get_root, "OxbelEngine.Transform::get_root")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_get_childCount, "OxbelEngine.Transform::get_childCount")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_DetachChildren, "OxbelEngine.Transform::DetachChildren")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_Find, "OxbelEngine.Transform::Find")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_get_lossyScale, "OxbelEngine.Transform::INTERNAL_get_lossyScale")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_IsChildOf, "OxbelEngine.Transform::IsChildOf")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAround, "OxbelEngine.Transform::INTERNAL_CALL_RotateAround")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAroundLocal, "OxbelEngine.Transform::INTERNAL_CALL_RotateAroundLocal")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_GetChild, "OxbelEngine.Transform::GetChild")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Transform_GetChildCount, "OxbelEngine.Transform::GetChildCount")

const InternalCallEntry kBehaviourEntries[] = {
    {"OxbelEngine.Behaviour::set_enabled", OXBEL_INTERNAL_CALL(Behaviour_set_enabled)},
};
const InternalCallEntry kComponentEntries[] = {
    {"OxbelEngine.Component::get_transform", OXBEL_INTERNAL_CALL(Component_get_transform)},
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
const InternalCallEntry kGameObjectEntries[] = {
    {"OxbelEngine.GameObject::CreatePrimitive", OXBEL_INTERNAL_CALL(GameObject_CreatePrimitive)},
    {"OxbelEngine.GameObject::GetComponent", OXBEL_INTERNAL_CALL(GameObject_GetComponent)},
    {"OxbelEngine.GameObject::GetComponentByName", OXBEL_INTERNAL_CALL(GameObject_GetComponentByName)},
    {"OxbelEngine.GameObject::get_isStatic", OXBEL_INTERNAL_CALL(GameObject_get_isStatic)},
    {"OxbelEngine.GameObject::set_isStatic", OXBEL_INTERNAL_CALL(GameObject_set_isStatic)},
    {"OxbelEngine.GameObject::GetComponents", OXBEL_INTERNAL_CALL(GameObject_GetComponents)},
    {"OxbelEngine.GameObject::GetComponentsWithCorrectReturnType", OXBEL_INTERNAL_CALL(GameObject_GetComponentsWithCorrectReturnType)},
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
    {"OxbelEngine.GameObject::Internal_AddComponentWithType", OXBEL_INTERNAL_CALL(GameObject_Internal_AddComponentWithType)},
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
    {"OxbelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", OXBEL_INTERNAL_CALL(Object_INTERNAL_CALL_Internal_InstantiateSingle)},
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
const InternalCallEntry kTransformEntries[] = {
    {"OxbelEngine.Transform::INTERNAL_get_position", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_position)},
    {"OxbelEngine.Transform::INTERNAL_set_position", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_position)},
    {"OxbelEngine.Transform::INTERNAL_get_localPosition", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localPosition)},
    {"OxbelEngine.Transform::INTERNAL_set_localPosition", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localPosition)},
    {"OxbelEngine.Transform::INTERNAL_get_localEulerAngles", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localEulerAngles)},
    {"OxbelEngine.Transform::INTERNAL_set_localEulerAngles", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localEulerAngles)},
    {"OxbelEngine.Transform::INTERNAL_get_rotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_rotation)},
    {"OxbelEngine.Transform::INTERNAL_set_rotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_rotation)},
    {"OxbelEngine.Transform::INTERNAL_get_localRotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localRotation)},
    {"OxbelEngine.Transform::INTERNAL_set_localRotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localRotation)},
    {"OxbelEngine.Transform::INTERNAL_get_localScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localScale)},
    {"OxbelEngine.Transform::INTERNAL_set_localScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localScale)},
    {"OxbelEngine.Transform::get_parent", OXBEL_INTERNAL_CALL(Transform_get_parent)},
    {"OxbelEngine.Transform::set_parent", OXBEL_INTERNAL_CALL(Transform_set_parent)},
    {"OxbelEngine.Transform::INTERNAL_get_worldToLocalMatrix", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_worldToLocalMatrix)},
    {"OxbelEngine.Transform::INTERNAL_get_localToWorldMatrix", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localToWorldMatrix)},
    {"OxbelEngine.Transform::INTERNAL_CALL_LookAt", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_LookAt)},
    {"OxbelEngine.Transform::INTERNAL_CALL_TransformDirection", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformDirection)},
    {"OxbelEngine.Transform::INTERNAL_CALL_InverseTransformDirection", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformDirection)},
    {"OxbelEngine.Transform::INTERNAL_CALL_TransformPoint", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformPoint)},
    {"OxbelEngine.Transform::INTERNAL_CALL_InverseTransformPoint", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformPoint)},
    {"OxbelEngine.Transform::get_root", OXBEL_INTERNAL_CALL(Transform_get_root)},
    {"OxbelEngine.Transform::get_childCount", OXBEL_INTERNAL_CALL(Transform_get_childCount)},
    {"OxbelEngine.Transform::DetachChildren", OXBEL_INTERNAL_CALL(Transform_DetachChildren)},
    {"OxbelEngine.Transform::Find", OXBEL_INTERNAL_CALL(Transform_Find)},
    {"OxbelEngine.Transform::INTERNAL_get_lossyScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_lossyScale)},
    {"OxbelEngine.Transform::IsChildOf", OXBEL_INTERNAL_CALL(Transform_IsChildOf)},
    {"OxbelEngine.Transform::INTERNAL_CALL_RotateAround", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAround)},
    {"OxbelEngine.Transform::INTERNAL_CALL_RotateAroundLocal", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAroundLocal)},
    {"OxbelEngine.Transform::GetChild", OXBEL_INTERNAL_CALL(Transform_GetChild)},
    {"OxbelEngine.Transform::GetChildCount", OXBEL_INTERNAL_CALL(Transform_GetChildCount)},
};
} // namespace

extern const InternalCallClass kBehaviourInternalCalls = {"Behaviour", kBehaviourEntries, 1};
extern const InternalCallClass kComponentInternalCalls = {"Component", kComponentEntries, 11};
extern const InternalCallClass kGameObjectInternalCalls = {"GameObject", kGameObjectEntries, 41};
extern const InternalCallClass kMonoBehaviourInternalCalls = {"MonoBehaviour", kMonoBehaviourEntries, 7};
extern const InternalCallClass kObjectInternalCalls = {"Object", kObjectEntries, 10};
extern const InternalCallClass kScriptableObjectInternalCalls = {"ScriptableObject", kScriptableObjectEntries, 1};
extern const InternalCallClass kTransformInternalCalls = {"Transform", kTransformEntries, 31};
