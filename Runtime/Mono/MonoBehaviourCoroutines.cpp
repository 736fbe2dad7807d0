// The coroutine, Invoke and GUI control-ID parts of MonoBehaviour.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoBehaviour"
#include <cstdlib>
#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Delayed Invoke calls are scheduled to run in both the fixed-step and the dynamic-frame passes of
// the delayed call manager.
const int kInvokeModes = DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunDynamicFrame;

// Runs a due Invoke: the user data is the method name given to InvokeDelayed, and nothing is
// called once the behaviour has no managed instance.
void InvokeCallback(Object* target, void* userData)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(target);
    if (behaviour->GetInstance())
        behaviour->CallMethodByName(static_cast<const char*>(userData));
}

// Passed as the free callback of each Invoke so that the name copied by strdup in InvokeDelayed is
// released with its delayed call.
void FreeName(void* userData)
{
    free(userData);
}

// A null or empty name cancels every Invoke of the behaviour.
bool InvokeNameMatches(void* callName, void* wanted)
{
    const char* name = static_cast<const char*>(wanted);
    return !name || !*name || strcmp(static_cast<const char*>(callName), name) == 0;
}

// Matches a pending coroutine step by its method name; records started from a bare enumerator have
// no method, so they never match and StopCoroutine cannot stop them by name.
bool CoroutineMethodMatches(void* userData, void* wanted)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    return record->m_Method && strcmp(mono_method_get_name(record->m_Method), static_cast<const char*>(wanted)) == 0;
}

// When the parameter is one of int, float and double and the boxed argument another of them, a box of the
// parameter's type; else the argument unchanged.
MonoObject* ConvertNumberArgument(MonoMethod* method, MonoObject* argument)
{
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(mono_method_signature(method), &iterator);
    MonoClass* argumentClass = mono_object_get_class(argument);
    // Only int32, float and double parameters take part; any other parameter or argument type, an
    // equal type, or a reference-type argument passes through untouched.
    int want = mono_type_get_type(parameter);
    int have = mono_type_get_type(mono_class_get_type(argumentClass));
    auto isNumber = [](int code) { return code == MONO_TYPE_I4 || code == MONO_TYPE_R4 || code == MONO_TYPE_R8; };
    if (!isNumber(want) || !isNumber(have) || want == have || !mono_class_is_valuetype(argumentClass))
        return argument;
    // The boxed number is widened to double first, so each of the three target types is built from
    // one value; for example a boxed int 3 for a float parameter becomes 3.0 and is boxed as
    // float.
    double value = 0.0;
    void* raw = mono_object_unbox(argument);
    if (have == MONO_TYPE_I4)
        value = *static_cast<int32_t*>(raw);
    else if (have == MONO_TYPE_R4)
        value = *static_cast<float*>(raw);
    else
        value = *static_cast<double*>(raw);
    MonoDomain* domain = mono_domain_get();
    if (want == MONO_TYPE_I4)
    {
        // The cast truncates toward zero: a boxed double 2.7 passed to an int parameter arrives as
        // 2.
        int32_t converted = static_cast<int32_t>(value);
        return mono_value_box(domain, mono_get_int32_class(), &converted);
    }
    if (want == MONO_TYPE_R4)
    {
        float converted = static_cast<float>(value);
        return mono_value_box(domain, mono_get_single_class(), &converted);
    }
    return mono_value_box(domain, mono_get_double_class(), &value);
}

// The enumerator's record, or null when its class lacks MoveNext or Current.
Coroutine* MakeRecord(MonoBehaviour& behaviour, MonoMethod* method, MonoObject* enumerator)
{
    // The enumerator must expose MoveNext and a Current getter; a class without either cannot be
    // stepped and gets no record.
    MonoClass* klass = mono_object_get_class(enumerator);
    MonoMethod* moveNext = FindMethodByName(klass, "MoveNext", false);
    MonoMethod* current = FindInstanceMethodBySuffix(klass, "get_Current");
    if (!moveNext || !current)
        return nullptr;
    MonoDomain* domain = mono_domain_get();
    Coroutine* record = new Coroutine();
    record->m_Enumerator = enumerator;
    // The handle keeps the enumerator alive on the managed heap for as long as the record holds
    // it, since the record itself is not seen by the collector.
    record->m_EnumeratorHandle = mono_gchandle_new(enumerator, 1);
    record->m_Method = method;
    record->m_MoveNext = moveNext;
    record->m_Current = current;
    // Compiled code of the method, MoveNext and Current is looked up once here so that each later
    // step can call it directly; an enumerator started without a method has no method code.
    record->m_MethodCode = method ? GetCompiledMethodPointer(domain, method) : nullptr;
    record->m_MoveNextCode = GetCompiledMethodPointer(domain, moveNext);
    record->m_CurrentCode = GetCompiledMethodPointer(domain, current);
    record->m_Behaviour = &behaviour;
    // This first reference belongs to the caller, which releases it after running the first step.
    record->m_RefCount = 1;
    // Inserting before the list head appends the record at the end of the behaviour's coroutine
    // list.
    ListNode::InsertBefore(behaviour.GetCoroutineList(), record->m_Node);
    return record;
}
} // namespace

Coroutine* MonoBehaviour::InvokeMethodOrCoroutine(MonoMethod* method, MonoObject* argument)
{
    MonoObject* instance = GetInstance();
    // A missing method or a behaviour whose managed instance is gone does nothing and answers
    // null.
    if (!method || !instance)
        return nullptr;
    int parameterCount = static_cast<int>(mono_signature_get_param_count(mono_method_signature(method)));
    // The script may destroy its own game object, and so this behaviour, in the call: nothing of it is touched
    // afterwards unless it still exists.
    const int instanceID = GetInstanceID();
    MonoObject* returned = nullptr;
    if (parameterCount == 0)
    {
        MonoException* exception = nullptr;
        returned = InvokeMethodDirectOrRuntime(method, nullptr, instance, &exception);
        if (exception)
        {
            LogMonoException(exception, instanceID);
            return nullptr;
        }
    }
    else if (parameterCount != 1 || !argument)
    {
        // Reached for two or more parameters, or for one parameter with no argument; for example a
        // two-parameter method called with an argument reports "with 1 parameter but the function
        // requires 2".
        const char* name = mono_method_get_name(method);
        std::string message = Format("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
        message +=
            argument
                ? Format("Calling function %s with 1 parameter but the function requires %d.", name, parameterCount)
                : Format("Calling function %s with no parameters but the function requires %d.", name, parameterCount);
        ReportLogMessageString(message, 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    else
    {
        // Logs its own exception against this behaviour and answers null then.
        returned = CallMonoMethod(nullptr, instance, method, ConvertNumberArgument(method, argument), this);
    }
    // Only a non-null result from a behaviour that still resolves to this object by its saved
    // instance ID is tried as a coroutine; CreateCoroutine decides whether the result is an
    // enumerator.
    return returned && InstanceIDToObject(instanceID) == this ? CreateCoroutine(method, returned) : nullptr;
}

Coroutine* MonoBehaviour::CreateCoroutine(MonoMethod* method, MonoObject* returned)
{
    // Only methods declared to return the common IEnumerator class start a coroutine; any other
    // return value is dropped and null is answered.
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method));
    MonoClass* enumeratorClass = CommonClass(kCommonIEnumerator);
    if (!returnType || !enumeratorClass || mono_class_from_mono_type(returnType) != enumeratorClass)
        return nullptr;
    Coroutine* record = MakeRecord(*this, method, returned);
    if (!record)
    {
        ReportLogMessageString(Format("Coroutine '%s' couldn't be started!", mono_method_get_name(method)), 0,
                               OXBEL_LOG_FILE, __LINE__, kLogModeLog, GetInstanceID());
        return nullptr;
    }
    // The first step runs at once, before this function returns.
    Coroutine::RunStep(record);
    int count = record->m_RefCount;
    Coroutine::Release(record);
    // The count is read before the caller's reference is dropped: above 1 means something still
    // holds the record after the first step, so it stays alive and is returned; otherwise the
    // Release has let it go and null is answered.
    return count > 1 ? record : nullptr;
}

MonoObject* MonoBehaviour::StartCoroutineFromEnumerator(MonoObject* enumerator)
{
    // Coroutines are refused on an inactive behaviour, and an error is logged.
    if (!IsActive())
    {
        ReportLogMessageString(
            Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()), 0,
            OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    // No method is recorded for an enumerator started this way, which is why StopCoroutine by name
    // cannot find it.
    Coroutine* record = MakeRecord(*this, nullptr, enumerator);
    if (!record)
    {
        ReportLogMessage("Coroutine couldn't be started!", 0, OXBEL_LOG_FILE, __LINE__, kLogModeLog, GetInstanceID());
        return nullptr;
    }
    Coroutine::RunStep(record);
    // A count of 1 after the first step means only this function still holds the record, so it is
    // released and no managed Coroutine is made.
    if (record->m_RefCount <= 1)
    {
        Coroutine::Release(record);
        return nullptr;
    }
    Coroutine::Release(record);
    return CreateManagedCoroutine(record);
}

Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, MonoObject* argument)
{
    if (!IsActive())
    {
        ReportLogMessageString(Format("Coroutine '%s' couldn't be started because the the game object '%s' is "
                                      "inactive!",
                                      name, GetName()),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    MonoMethod* method = FindMethod(name);
    if (!method)
    {
        ReportLogMessageString(Format("Coroutine '%s' couldn't be started!", name), 0, OXBEL_LOG_FILE, __LINE__,
                               kLogModeError, GetInstanceID());
        return nullptr;
    }
    return InvokeMethodOrCoroutine(method, argument);
}

MonoObject* MonoBehaviour::CreateManagedCoroutine(Coroutine* record)
{
    MonoClass* coroutineClass = CommonClass(kCommonCoroutine);
    // Null is answered when the Coroutine class is unknown or allocation fails; the record then
    // gets no managed owner.
    MonoObject* object = coroutineClass ? mono_object_new(mono_domain_get(), coroutineClass) : nullptr;
    if (!object)
        return nullptr;
    *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + sizeof(void*) * 2) = record;
    // The record pointer is written two pointers into the object, just past the managed object
    // header; the flag marks that a managed object now refers to it.
    record->m_IsReferencedByMono = true;
    // A handle the script still holds when the runtime shuts down is never finalized: the shutdown releases it.
    TrackNativeRecord(&Coroutine::ReleaseFromManaged, record);
    return object;
}

void MonoBehaviour::StopCoroutine(const char* name)
{
    // A null name stops nothing; the match callback compares names with strcmp and needs a string.
    if (!name)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(this, &Coroutine::Continue, &CoroutineMethodMatches, const_cast<char*>(name));
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.IsEmptyList())
        return;
    // Pending Continue steps and WWW resume polls of this behaviour are cancelled first, so none
    // of them runs on a record that the loop below detaches.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed2(this, &Coroutine::Continue, &WWW::CoroutineResumePoll);
    // The loop always takes the first node and unlinks it before any release, so it ends when the
    // list is empty.
    while (!m_Coroutines.IsEmptyList())
    {
        Coroutine* record = static_cast<Coroutine*>(m_Coroutines.GetNext()->GetData());
        ListNode::RemoveFromList(record->m_Node);
        record->m_Behaviour = nullptr;
        // A record waiting on another coroutine breaks the link in both directions before it is
        // released, so the other coroutine no longer resumes it when it finishes.
        if (Coroutine* other = record->m_WaitingFor)
        {
            other->m_ContinueWhenFinished = nullptr;
            record->m_WaitingFor = nullptr;
            Coroutine::Release(record);
        }
        else if (record->m_AsyncOperation)
        {
            Coroutine::Release(record);
        }
    }
}

void MonoBehaviour::InvokeDelayed(const std::string& name, float delay, float repeatRate)
{
    // Without a delayed call manager the Invoke is silently dropped.
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (!calls)
        return;
    // The name is copied because the caller's string may not outlive the delay; FreeName releases
    // the copy.
    calls->CallDelayed(&InvokeCallback, this, delay, strdup(name.c_str()), repeatRate, &FreeName, kInvokeModes);
}

void MonoBehaviour::CancelInvoke(const std::string& name)
{
    // InvokeNameMatches treats an empty name as cancelling every Invoke of this behaviour.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(this, &InvokeCallback, &InvokeNameMatches, const_cast<char*>(name.c_str()));
}

GUIIDList& MonoBehaviour::GetGUIIDList()
{
    // The list is created lazily, on first use, and then kept by the behaviour.
    if (!m_GUIIDList)
        m_GUIIDList = new GUIIDList();
    return *m_GUIIDList;
}

MonoObject* MonoBehaviour::GetGUIIDListObject()
{
    GUIIDList& list = GetGUIIDList();
    // An existing handle is reused only while its target is alive and still holds a native list
    // pointer two pointers into the object; otherwise the handle is freed, an error is logged and
    // a new managed object is made.
    if (list.managedHandle)
    {
        MonoObject* target = mono_gchandle_get_target(list.managedHandle);
        if (target && *reinterpret_cast<void**>(reinterpret_cast<char*>(target) + sizeof(void*) * 2))
            return target;
        mono_gchandle_free(list.managedHandle);
        list.managedHandle = 0;
        ReportLogMessageString(Format("GUI ID List is invalid. Recreating GUI ID List: %s class: %s", GetName(),
                                      GetScriptClassName().c_str()),
                               0, OXBEL_LOG_FILE, __LINE__, kLogModeError, GetInstanceID());
    }
    // A failed creation leaves a zero handle, and the caller then gets null.
    list.managedHandle = CreateIDListObject(list, CommonClass(kCommonIDList));
    return list.managedHandle ? mono_gchandle_get_target(list.managedHandle) : nullptr;
}
