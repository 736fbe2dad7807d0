// Drives script coroutines. RunStep advances the managed enumerator one step, reads what it
// yielded and hands the record to whatever will resume it: the delayed call manager, a WWW, an
// async operation, the keyboard poll or another coroutine. Each holder adds to m_RefCount and
// gives its share back through Release. When the count reaches zero, the record is marked done and
// unlinked from waits, its list and its operation. It is freed unless the managed side still
// references it; in that case ReleaseFromManaged frees it later. Continue is the common resume
// entry and refuses a record whose behaviour does not match.
#define OXBEL_LOG_FILE "Runtime/Mono/Coroutine"
#include "Runtime/Mono/Coroutine.h"

#include "PlatformDependent/Player/Keyboard.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// A yield of null (and of anything unrecognised) resumes at the first frame update of the next frame.
const int kNextFrameMode = DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kWaitForNextFrame;

// Gives log messages their object context; 0 when the behaviour is gone.
int BehaviourID(const Coroutine* record)
{
    return record->m_Behaviour ? record->m_Behaviour->GetInstanceID() : 0;
}

// The reference taken here is returned through Release when the delayed call ends. Without a
// delayed call manager, nothing is scheduled and no reference is taken.
void Schedule(Coroutine* record, float delay, int mode)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (!calls)
        return;
    record->m_RefCount++;
    calls->CallDelayed(&Coroutine::Continue, record->m_Behaviour, delay, record, 0.0F, &Coroutine::Release, mode);
}

bool IsInstanceOf(MonoObject* value, CommonClassID id)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager ? manager->GetCommonClass(id) : nullptr;
    return klass && mono_object_isinst(value, klass);
}

// Reads the pointer-sized value two pointers into the managed object; for the wrapper classes
// yielded here it is taken as their native pointer.
void* FirstFieldPointer(MonoObject* object)
{
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + sizeof(void*) * 2);
}

float ReadSeconds(MonoObject* wait)
{
    void* iterator = nullptr;
    // The seconds come from the class's first field. With no field the delay is 0, which resumes
    // next frame.
    MonoClassField* field = mono_class_get_fields(mono_object_get_class(wait), &iterator);
    float seconds = 0.0F;
    if (field)
        mono_field_get_value(wait, field, &seconds);
    return seconds;
}

void WaitForOtherCoroutine(Coroutine* record, Coroutine* other)
{
    // A missing or already finished coroutine resumes this one at once, inside the current step.
    if (!other || other->m_DoneRunning)
    {
        Coroutine::Continue(record->m_Behaviour, record);
        return;
    }
    // Only one waiter per coroutine is allowed. A second one is logged and not scheduled again.
    if (other->m_ContinueWhenFinished)
    {
        ReportLogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                         "wait for another coroutine!",
                         0, OXBEL_LOG_FILE, __LINE__, kLogModeLog, BehaviourID(record));
        return;
    }
    // This reference is returned when the other coroutine finishes in RunStep or is released.
    other->m_ContinueWhenFinished = record;
    record->m_WaitingFor = other;
    record->m_RefCount++;
}

void WaitForAsyncOperation(Coroutine* record, AsyncOperation* operation)
{
    if (operation->IsDone())
    {
        Schedule(record, 0.0F, kNextFrameMode);
        return;
    }
    // An operation holds a single coroutine callback, so a second yielder is logged and simply
    // resumes next frame.
    if (operation->HasCoroutineCallback())
    {
        ReportLogMessage("This asynchronous operation is already being yielded from another coroutine. An "
                         "asynchronous operation can only be yielded once.",
                         0, OXBEL_LOG_FILE, __LINE__, kLogModeError, 0);
        Schedule(record, 0.0F, kNextFrameMode);
        return;
    }
    // One record reference for the callback, plus one operation reference kept in
    // m_AsyncOperation; RunStep or Release drops the latter.
    record->m_RefCount++;
    operation->Retain();
    record->m_AsyncOperation = operation;
    operation->SetCoroutineCallback(&Coroutine::Continue, record->m_Behaviour, record, &Coroutine::Release);
}

// A coroutine that yielded the on-screen keyboard resumes in the first frame update in which the keyboard is
// active: a poll on every update, cancelled once it has continued the coroutine.
struct KeyboardWait
{
    Coroutine* record;
};

bool IsKeyboardWait(void* callUserData, void* wait)
{
    // Matches only the delayed call whose user data is this wait, so other polls on the same
    // behaviour stay.
    return callUserData == wait;
}

void KeyboardWaitPoll(Object* behaviour, void* userData)
{
    if (!IsKeyboardActive())
        return;
    KeyboardWait* wait = static_cast<KeyboardWait*>(userData);
    Coroutine::Continue(behaviour, wait->record);
    // Cancelling after continuing makes the poll fire only once.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour, &KeyboardWaitPoll, &IsKeyboardWait, wait);
}

void EndKeyboardWait(void* userData)
{
    KeyboardWait* wait = static_cast<KeyboardWait*>(userData);
    Coroutine::Release(wait->record);
    delete wait;
}

void WaitForKeyboard(Coroutine* record)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (!calls)
        return;
    record->m_RefCount++;
    // Ownership of the new KeyboardWait passes to the delayed call. EndKeyboardWait returns the
    // reference taken above and deletes the wait.
    calls->CallDelayed(&KeyboardWaitPoll, record->m_Behaviour, 0.0F, new KeyboardWait{record}, -1.0F, &EndKeyboardWait,
                       DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kWaitForNextFrame);
}

void ScheduleByYieldedValue(Coroutine* record, MonoObject* value)
{
    // A wrapper whose native pointer is null fails its check and falls through to the next-frame
    // resume.
    if (!value)
        Schedule(record, 0.0F, kNextFrameMode);
    else if (IsInstanceOf(value, kCommonWaitForSeconds))
        Schedule(record, ReadSeconds(value), kNextFrameMode);
    else if (IsInstanceOf(value, kCommonWaitForFixedUpdate))
        Schedule(record, 0.0F, DelayedCallManager::kRunFixedStep);
    else if (IsInstanceOf(value, kCommonWaitForEndOfFrame))
        Schedule(record, 0.0F, DelayedCallManager::kEndOfFrame);
    else if (IsInstanceOf(value, kCommonCoroutine))
        WaitForOtherCoroutine(record, static_cast<Coroutine*>(FirstFieldPointer(value)));
    else if (IsInstanceOf(value, kCommonWWW) && FirstFieldPointer(value))
    {
        // The WWW holds this reference until it calls Release.
        record->m_RefCount++;
        WWW::ScheduleCoroutineResume(static_cast<WWW*>(FirstFieldPointer(value)), &Coroutine::Continue,
                                     record->m_Behaviour, record, &Coroutine::Release);
    }
    else if (IsInstanceOf(value, kCommonAsyncOperation) && FirstFieldPointer(value))
        WaitForAsyncOperation(record, static_cast<AsyncOperation*>(FirstFieldPointer(value)));
    else if (IsInstanceOf(value, kCommonIPhoneKeyboard) && FirstFieldPointer(value))
        WaitForKeyboard(record);
    else
        Schedule(record, 0.0F, kNextFrameMode);
}
} // namespace

void Coroutine::RunStep(Coroutine* record)
{
    // A finished operation has resumed us; the record no longer needs it.
    if (AsyncOperation* operation = record->m_AsyncOperation; operation && operation->IsDone())
    {
        record->m_AsyncOperation = nullptr;
        operation->Release();
    }
    // The extra reference keeps the record alive through MoveNext, which can stop the coroutine
    // and make other holders let go.
    record->m_RefCount++;
    MonoException* exception = nullptr;
    bool moved =
        InvokeBoolMethodDirectOrRuntime(record->m_MoveNext, record->m_MoveNextCode, record->m_Enumerator, &exception);
    // Example: a coroutine stopped during its own step leaves count 1, so the Release below drops
    // it to 0 and it is torn down.
    int count = record->m_RefCount;
    Release(record);
    // Every other holder let go during the step: the record is gone (or only the managed object holds it).
    if (count == 1)
        return;
    if (exception)
    {
        LogMonoException(exception, BehaviourID(record));
        return;
    }
    // The enumerator ended. A waiting coroutine is resumed now, in the same frame, and the
    // reference its wait held is returned.
    if (!moved)
    {
        if (Coroutine* waiter = record->m_ContinueWhenFinished)
        {
            waiter->m_WaitingFor = nullptr;
            record->m_ContinueWhenFinished = nullptr;
            if (waiter->m_Behaviour)
                RunStep(waiter);
            Release(waiter);
        }
        return;
    }
    // The behaviour went away during the step, so nothing is scheduled and the scheduler holds no
    // reference.
    if (!record->m_Behaviour)
        return;
    MonoObject* value =
        InvokeMethodDirectOrRuntime(record->m_Current, record->m_CurrentCode, record->m_Enumerator, &exception);
    if (exception)
    {
        LogMonoException(exception, BehaviourID(record));
        return;
    }
    ScheduleByYieldedValue(record, value);
}

void Coroutine::Continue(Object* behaviour, void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    if (behaviour && behaviour == record->m_Behaviour)
        RunStep(record);
    else
        ReportLogMessage("Coroutine continue failure", 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, 0);
}

void Coroutine::Release(void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    // Teardown happens only when the last holder lets go.
    if (--record->m_RefCount > 0)
        return;
    record->m_DoneRunning = true;
    if (Coroutine* waiter = record->m_ContinueWhenFinished)
    {
        // The waiter is dropped, not resumed.
        record->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (record->m_WaitingFor)
    {
        record->m_WaitingFor->m_ContinueWhenFinished = nullptr;
        record->m_WaitingFor = nullptr;
    }
    ListNode::RemoveFromList(record->m_Node);
    if (AsyncOperation* operation = record->m_AsyncOperation)
    {
        record->m_AsyncOperation = nullptr;
        if (operation->HasCoroutineCallback())
            operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    // A record still referenced by its managed object stays allocated until ReleaseFromManaged.
    if (!record->m_IsReferencedByMono)
        FreeRecord(record);
}

void Coroutine::ReleaseFromManaged(void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    if (!record || !record->m_IsReferencedByMono)
        return;
    // Native holders remain, so clearing the flag lets their final Release free the record.
    if (record->m_RefCount > 0)
    {
        record->m_IsReferencedByMono = false;
        return;
    }
    if (record->m_Node.IsInList())
        ReportLogMessage("coroutine->m_Node.is_attached()", 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, 0);
    FreeRecord(record);
}

void Coroutine::FreeRecord(Coroutine* record)
{
    // The GC handle is freed only while the runtime is initialized.
    if (record->m_EnumeratorHandle && IsMonoInitialized())
        mono_gchandle_free(record->m_EnumeratorHandle);
    ListNode::RemoveFromList(record->m_Node);
    delete record;
}
