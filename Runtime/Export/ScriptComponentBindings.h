#pragma once
#include "Runtime/Mono/MonoTypes.h"

class GameObject;

// Internal calls of script components, coroutines, script messages and GUI control-ID lists. The tables of the
// managed classes refer to these by name.

// The game object of the component wrapper self; raises NullReferenceException for a null or destroyed
// component and OxbelException "The component is not attached to any game object!" when it has none.
GameObject& AttachedGameObject(MonoObject* self);

void Behaviour_set_enabled(MonoObject* self, bool enabled);

MonoObject* Component_get_gameObject(MonoObject* self);
MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type);
MonoArray* Component_GetComponents(MonoObject* self, MonoObject* type);

MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type);
MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* type);
MonoArray* GameObject_GetComponents(MonoObject* self, MonoObject* type);
MonoArray* GameObject_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type);
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int options);
void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options);
void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int options);
MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className);
MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type);
void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name);

void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time);
void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate);
void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName);
MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine);
MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value);
void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName);
void MonoBehaviour_ctor(MonoObject* self);

bool Object_CompareBaseObjects(MonoObject* a, MonoObject* b);
void Object_Destroy(MonoObject* object, float delay);
void Object_DestroyImmediate(MonoObject* object, bool allowDestroyingAssets);
MonoArray* Object_FindObjectsOfType(MonoObject* type);
MonoArray* Resources_FindObjectsOfTypeAll(MonoObject* type);

void ScriptableObject_ctor(MonoObject* self);
void Coroutine_ReleaseCoroutine(MonoObject* self);

int IDList_Internal_SkipToControlID(void* list, int id);
int IDList_CalculateNextFromHintList(void* list, int hint);
void IDList_ResetIdx(void* list);
MonoObject* GUIUtility_GetInGameWindowsIDList();
