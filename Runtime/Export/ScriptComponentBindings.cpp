// Internal calls of script components, coroutines, script messages and GUI control-ID lists.
#define OXBEL_LOG_FILE "Runtime/Export/ScriptComponentBindings"
#include "Runtime/Export/ScriptComponentBindings.h"

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/WrapperConversion.h"

// The raise functions leave through the calling script's frame: every check that may raise comes before any
// local with a destructor.

GameObject& AttachedGameObject(MonoObject* self)
{
    // WrapperToObject raises for a null or destroyed wrapper, so the attachment check below only
    // ever sees a live component.
    Component* component = WrapperToObject<Component>(self);
    GameObject* gameObject = component->GetGameObjectPtr();
    if (!gameObject)
        RaiseOxbelException("The component is not attached to any game object!");
    return *gameObject;
}

namespace
{
// A null list is the GUI state of a destroyed behaviour. The message is passed through "%s", so
// any percent sign in it is printed, not read as a format.
GUIIDList& CheckedList(void* list, const char* message)
{
    if (!list)
        RaiseNullReferenceExceptionFormat("%s", message);
    return *static_cast<GUIIDList*>(list);
}

// The UTF-8 name of a message or method; empty for null.
std::string Utf8(MonoString* text)
{
    return MonoStringToStdString(text);
}
} // namespace

void Behaviour_set_enabled(MonoObject* self, bool enabled)
{
    WrapperToObject<Behaviour>(self)->SetEnabled(enabled);
}

MonoObject* Component_get_gameObject(MonoObject* self)
{
    // Unlike GetComponent, this does no attachment check: the game object pointer goes to
    // GetManagedWrapper as it is, even when the component has none.
    return GetManagedWrapper(WrapperToObject<Component>(self)->GetGameObjectPtr());
}

MonoObject* Component_GetComponent(MonoObject* self, MonoObject* type)
{
    // A component with no game object raises through AttachedGameObject instead of returning null.
    return GetComponentOfType(AttachedGameObject(self), type);
}

MonoArray* Component_GetComponents(MonoObject* self, MonoObject* type)
{
    return GetComponentsOfType(AttachedGameObject(self), type, false);
}

MonoObject* GameObject_GetComponent(MonoObject* self, MonoObject* type)
{
    return GetComponentOfType(*WrapperToObject<GameObject>(self), type);
}

MonoObject* GameObject_GetComponentByName(MonoObject* self, MonoString* type)
{
    // The game object is resolved before the name string exists, so its raise comes ahead of any
    // local with a destructor. The send and add calls below keep this order.
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    return GetComponentByName(gameObject, Utf8(type));
}

MonoArray* GameObject_GetComponents(MonoObject* self, MonoObject* type)
{
    // This call differs from GetComponentsWithCorrectReturnType only in the false passed as the
    // last argument.
    return GetComponentsOfType(*WrapperToObject<GameObject>(self), type, false);
}

MonoArray* GameObject_GetComponentsWithCorrectReturnType(MonoObject* self, MonoObject* type)
{
    return GetComponentsOfType(*WrapperToObject<GameObject>(self), type, true);
}

// The options are accepted and not used: a missing receiver is never reported.
void GameObject_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    // The temporary string lives to the end of the statement, so its c_str pointer stays valid for
    // the whole send.
    SendMessageUpwardsToScripts(gameObject, Utf8(methodName).c_str(), value);
}

void GameObject_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    SendMessageToScripts(gameObject, Utf8(methodName).c_str(), value);
}

void GameObject_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    BroadcastMessageToScripts(gameObject, Utf8(methodName).c_str(), value);
}

MonoObject* GameObject_AddComponent(MonoObject* self, MonoString* className)
{
    GameObject& gameObject = *WrapperToObject<GameObject>(self);
    return AddComponentByName(gameObject, Utf8(className));
}

MonoObject* GameObject_Internal_AddComponentWithType(MonoObject* self, MonoObject* type)
{
    return AddComponentWithType(*WrapperToObject<GameObject>(self), type);
}

void GameObject_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = nullptr;
    // A null name passes a null pointer rather than a pointer to an empty string, so
    // CreateGameObjectForScript gets a missing name and an empty name in different forms.
    if (name)
    {
        std::string text = Utf8(name);
        gameObject = CreateGameObjectForScript(&text);
    }
    else
        gameObject = CreateGameObjectForScript(nullptr);
    // Ties the managed object self to the newly created native game object.
    BindManagedWrapper(self, gameObject);
}

void MonoBehaviour_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    // A repeat rate of 0 schedules the method the same way InvokeRepeating does when it is given a
    // zero rate.
    behaviour->InvokeDelayed(Utf8(methodName), time, 0.0F);
}

void MonoBehaviour_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    // Checked before anything is scheduled; a rate this small would run the method without end in one update.
    if (!(repeatRate > 0.00001F) && repeatRate != 0.0F)
        RaiseOxbelException("Invoke repeat rate has to be larger than 0.00001F)");
    // Zero passes the check above and schedules like Invoke. A negative rate, 0.000005 and NaN all
    // raise, because NaN fails the comparison and is not zero.
    behaviour->InvokeDelayed(Utf8(methodName), time, repeatRate);
}

void MonoBehaviour_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    behaviour->CancelInvoke(Utf8(methodName));
}

MonoObject* MonoBehaviour_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    if (!routine)
        RaiseNullReferenceException();
    // The routine is checked after self, so a destroyed behaviour raises before a null routine
    // does.
    return behaviour->StartCoroutineFromEnumerator(routine);
}

MonoObject* MonoBehaviour_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    Coroutine* record = nullptr;
    {
        std::string name = Utf8(methodName);
        // The name's block closes before the wrapper is made, so no string is live across
        // CreateManagedCoroutine. A null record gives the script null.
        record = behaviour->StartCoroutineByName(name.c_str(), value);
    }
    return record ? MonoBehaviour::CreateManagedCoroutine(record) : nullptr;
}

void MonoBehaviour_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = WrapperToObject<MonoBehaviour>(self);
    behaviour->StopCoroutine(Utf8(methodName).c_str());
}

// The body is empty: unlike ScriptableObject_ctor, no native object is created here.
void MonoBehaviour_ctor(MonoObject*) {}

bool Object_CompareBaseObjects(MonoObject* a, MonoObject* b)
{
    return CompareBaseObjects(a, b);
}

void Object_Destroy(MonoObject* object, float delay)
{
    // The object is passed on by instance ID, not by native pointer, together with the delay.
    DestroyObjectFromScript(WrapperToInstanceID(object), delay);
}

void Object_DestroyImmediate(MonoObject* object, bool)
{
    // The second argument is not used.
    DestroyObjectImmediateFromScript(WrapperToObjectUnchecked(object));
}

MonoArray* Object_FindObjectsOfType(MonoObject* type)
{
    // Object_FindObjectsOfType and Resources_FindObjectsOfTypeAll share FindAllObjectsOfType and
    // differ only in the number passed.
    return FindAllObjectsOfType(type, 1);
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoObject* type)
{
    return FindAllObjectsOfType(type, 2);
}

void ScriptableObject_ctor(MonoObject* self)
{
    CreateScriptableObjectForManagedObject(self);
}

// Runs on the finalizer thread: the record is released on the main thread.
void Coroutine_ReleaseCoroutine(MonoObject* self)
{
    void* record = NativeRecordField(self);
    // Nothing is queued for a null field, or when UntrackNativeRecord returns false. The field
    // itself is not cleared here.
    if (record && UntrackNativeRecord(record))
        ReleaseNativeRecordOnMainThread(&Coroutine::ReleaseFromManaged, record);
}

int IDList_Internal_SkipToControlID(void* list, int id)
{
    return SkipToControlID(CheckedList(list, "SkipToControlID accessing GUI state from destroyed monobehaviour"), id);
}

int IDList_CalculateNextFromHintList(void* list, int hint)
{
    return CalculateNextFromHintList(
        CheckedList(list, "CalculateNextFromHintList accessing GUI state from destroyed monobehaviour"), hint);
}

void IDList_ResetIdx(void* list)
{
    // The list's read position goes back to the start, after the same destroyed-behaviour check as
    // the two calls above.
    CheckedList(list, "ResetIDx accessing GUI state from destroyed monobehaviour").position = 0;
}

MonoObject* GUIUtility_GetInGameWindowsIDList()
{
    return GetGlobalGUIIDListObject();
}
