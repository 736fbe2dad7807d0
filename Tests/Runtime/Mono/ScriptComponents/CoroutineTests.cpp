/*
 * Drives coroutines and Invoke calls of script behaviours frame by frame and checks what each
 * frame logs and what stays scheduled. MakeRunner gives each test a CoroutineRunner behaviour
 * whose first frame has already run and whose log is already drained, so later log checks see only
 * what the test caused. Many tests take the DelayedCallManager's call count before starting and
 * compare it after the last frame, to show that every scheduled continuation was used up or
 * removed. Some tests reach the native record behind a managed object at two pointers past the
 * object's start, where Mono's object header ends, to check or release it.
 */
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/ScriptComponentBindings.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class CoroutineTest : public ScriptTest
{
protected:
    MonoBehaviour* MakeRunner()
    {
        GameObject& gameObject = MakeGameObject("Runner");
        MonoBehaviour* runner = AddScript(gameObject, "CoroutineRunner");
        // One frame runs so the behaviour's startup callbacks are done and their log entries can
        // be drained.
        RunFrame();
        DrainScriptLog();
        return runner;
    }
};
} // namespace

TEST_F(CoroutineTest, YieldsResumeInTheNextFrameNeverInTheSameOne)
{
    struct Case
    {
        const char* starter;
        const char* frames[3];
    };
    // StartNull resumes on each of three frames; StartWaitZero resumes once and then ends, so its
    // third frame logs nothing.
    const Case kCases[] = {
        {"StartNull", {"null 0", "null 1", "null 2"}},
        {"StartWaitZero", {"wait 0", "wait 1", ""}},
    };
    for (const Case& c : kCases)
    {
        MonoBehaviour* runner = MakeRunner();
        // Taken before the coroutine starts, so the comparison after the extra frame shows that
        // nothing the coroutine scheduled is still pending.
        size_t before = GetDelayedCallManager().GetCallCount();
        CallScript(*runner, c.starter);
        EXPECT_EQ(DrainScriptLog(), c.frames[0]) << c.starter;
        for (int frame = 1; frame < 3; ++frame)
        {
            RunFrame();
            EXPECT_EQ(DrainScriptLog(), c.frames[frame]) << c.starter << " frame " << frame;
        }
        // One more frame lets the last continuation run and end before the count is checked.
        RunFrame();
        EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before) << c.starter;
    }
}

TEST_F(CoroutineTest, WaitForSecondsResumesOnceTheGameTimeHasPassed)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartTwoSeconds");
    // 1.0 + 0.9 = 1.9 seconds is still short of two; the third frame brings it to 2.1, so the wait
    // ends there.
    RunFrame(1.0F);
    EXPECT_EQ(DrainScriptLog(), "");
    RunFrame(0.9F);
    EXPECT_EQ(DrainScriptLog(), "");
    RunFrame(0.2F);
    EXPECT_EQ(DrainScriptLog(), "two seconds");
}

TEST_F(CoroutineTest, CoroutineThatNeverYieldsLeavesNothingScheduled)
{
    MonoBehaviour* runner = MakeRunner();
    size_t before = GetDelayedCallManager().GetCallCount();
    CallScript(*runner, "StartNoYield");
    EXPECT_EQ(DrainScriptLog(), "no yield|handle null");
    // A coroutine that ends inside its first step leaves nothing scheduled and no entry in the
    // behaviour's coroutine list.
    EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before);
    EXPECT_TRUE(runner->GetCoroutineList().IsEmptyList());
}

TEST_F(CoroutineTest, SecondWaiterIsRefusedAndTheFirstResumesWhenTheInnerEnds)
{
    MonoBehaviour* runner = MakeRunner();
    LogCapture capture;
    CallScript(*runner, "StartNested");
    EXPECT_TRUE(capture.Contains("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                                 "coroutine can wait for another coroutine!"));
    // The first frame logs nothing; the outer coroutine resumes in the same frame in which the
    // inner one ends.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "inner done|outer resumed");
}

TEST_F(CoroutineTest, StopCoroutineByNameAndStopAllOnDeactivation)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartForeverByName");
    RunFrame();
    // One tick comes from the first step, which runs inside the start call, and one from the
    // frame.
    EXPECT_EQ(DrainScriptLog(), "tick|tick");
    CallScript(*runner, "StopForever");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_TRUE(runner->GetCoroutineList().IsEmptyList());

    CallScript(*runner, "StartForeverByName");
    // Deactivation empties the list at once; the single tick logged after the frame is the first
    // step's from the start call, and no step follows.
    runner->GetGameObject().Deactivate(kDeactivateByScript);
    EXPECT_TRUE(runner->GetCoroutineList().IsEmptyList());
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "tick");
}

TEST_F(CoroutineTest, StartByNameConvertsANumberArgument)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartWithArgument");
    EXPECT_EQ(DrainScriptLog(), "argument 3");
}

TEST_F(CoroutineTest, StartOnInactiveGameObjectIsReported)
{
    MonoBehaviour* runner = MakeRunner();
    runner->GetGameObject().Deactivate(kDeactivateByScript);
    LogCapture capture;
    // On an inactive game object nothing starts and a null handle is returned.
    EXPECT_EQ(runner->StartCoroutineByName("Forever", nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Coroutine 'Forever' couldn't be started because the the game object 'Runner' is "
                                 "inactive!"));
}

TEST_F(CoroutineTest, InvokeRunsLaterAndCancelInvokeStopsRepeats)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "InvokeLater");
    EXPECT_EQ(DrainScriptLog(), "");
    // The invoked method runs in the next frame and only once; the frame after that logs nothing.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "invoked");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");

    CallScript(*runner, "InvokeEvery");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    // Repeats run on elapsed game time: one in the 0.5 second frame and one in the 1.0 second
    // frame, until CancelInvoked ends them.
    RunFrame(0.5F);
    EXPECT_EQ(DrainScriptLog(), "invoked");
    RunFrame(1.0F);
    EXPECT_EQ(DrainScriptLog(), "invoked");
    CallScript(*runner, "CancelInvoked");
    RunFrame(1.0F);
    EXPECT_EQ(DrainScriptLog(), "");

    // Invoking a method the script lacks leads to nothing being logged in the next frame.
    CallScript(*runner, "InvokeMissing");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(CoroutineTest, InvokeRepeatingTooFastRaises)
{
    MonoBehaviour* runner = MakeRunner();
    size_t before = GetDelayedCallManager().GetCallCount();
    CallScript(*runner, "InvokeTooFast");
    EXPECT_EQ(DrainScriptLog(), "Invoke repeat rate has to be larger than 0.00001F)");
    // The refused repeat rate schedules nothing, so the call count is unchanged.
    EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before);
}

TEST_F(CoroutineTest, CoroutineDestroyingItsGameObjectMidStepEndsCleanly)
{
    GameObject& gameObject = MakeGameObject("SelfEnding");
    MonoBehaviour* behaviour = AddScript(gameObject, "SelfEnding");
    // The ID is kept because the game object itself is destroyed mid-step; looking the ID up
    // afterwards gives null.
    int gameObjectID = gameObject.GetInstanceID();
    size_t before = GetDelayedCallManager().GetCallCount();
    CallScript(*behaviour, "StartDestroy");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "destroying");
    EXPECT_EQ(InstanceIDToObject(gameObjectID), nullptr);
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
    EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before);
}

TEST_F(CoroutineTest, ManagedHandleKeepsTheRecordUntilItIsReleased)
{
    MonoBehaviour* behaviour = AddScript(MakeGameObject("Handle"), "SelfEnding");
    CallScript(*behaviour, "StartShort");
    MonoObject* instance = behaviour->GetInstance();
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), "handle");
    MonoObject* handle = nullptr;
    mono_field_get_value(instance, field, &handle);
    ASSERT_NE(handle, nullptr);
    // The record pointer is read from the field that follows the two-pointer Mono object header.
    Coroutine* record = *reinterpret_cast<Coroutine**>(reinterpret_cast<char*>(handle) + sizeof(void*) * 2);
    ASSERT_NE(record, nullptr);
    // The flag shows that the managed handle holds the record.
    EXPECT_TRUE(record->m_IsReferencedByMono);

    // Finished: the record stays for the managed handle, done and out of the behaviour's list.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "short done");
    EXPECT_TRUE(record->m_DoneRunning);
    EXPECT_FALSE(record->m_Node.IsInList());
    // The finalizer's release frees it (the sanitizer build checks that nothing leaks or is freed twice).
    Coroutine_ReleaseCoroutine(handle);
    *reinterpret_cast<void**>(reinterpret_cast<char*>(handle) + sizeof(void*) * 2) = nullptr;

    // Released while still running: the last continuation frees it instead.
    CallScript(*behaviour, "StartShort");
    // The field now holds the handle of the second coroutine, which replaces the first.
    mono_field_get_value(instance, field, &handle);
    Coroutine_ReleaseCoroutine(handle);
    *reinterpret_cast<void**>(reinterpret_cast<char*>(handle) + sizeof(void*) * 2) = nullptr;
    RunFrame();
    // Even though the handle was released before the coroutine ended, it still finishes and logs
    // in the next frame.
    EXPECT_EQ(DrainScriptLog(), "short done");
}

// The script keeps each inner coroutine in a static list, so its managed handle outlives the runtime's last
// collection: its record is freed when the runtime shuts down (the sanitizer build reports it otherwise).
TEST_F(CoroutineTest, CoroutineStartedInAnotherOnesFirstStepEndsWithItsBehaviour)
{
    enum End
    {
        kStopAll,
        kDeactivate,
        kDestroy
    };
    // The same inner coroutine is ended in three ways: stopping all coroutines, deactivating the
    // game object, and destroying its hierarchy.
    for (End end : {kStopAll, kDeactivate, kDestroy})
    {
        MonoBehaviour* runner = MakeRunner();
        size_t before = GetDelayedCallManager().GetCallCount();
        CallScript(*runner, "StartNestedInFirstStep");
        EXPECT_EQ(DrainScriptLog(), "tick") << end;
        // The first entry of the behaviour's coroutine list is taken as the inner coroutine
        // started during the outer one's first step.
        Coroutine* inner = static_cast<Coroutine*>(runner->GetCoroutineList().GetNext()->GetData());
        EXPECT_TRUE(inner->m_IsReferencedByMono) << end;
        if (end == kStopAll)
            runner->StopAllCoroutines();
        else if (end == kDeactivate)
            runner->GetGameObject().Deactivate(kDeactivateByScript);
        else
            DestroyGameObjectHierarchy(runner->GetGameObject());
        // After any of the three endings a frame runs no step and leaves no scheduled call behind.
        RunFrame();
        EXPECT_EQ(DrainScriptLog(), "") << end;
        EXPECT_EQ(GetDelayedCallManager().GetCallCount(), before) << end;
    }
}

TEST_F(CoroutineTest, YieldingAFinishedCoroutineContinuesInTheSameStep)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartYieldFinished");
    RunFrame();
    RunFrame();
    // The inner coroutine finishes in the second frame; in the third the outer one logs both
    // entries in one step, since yielding a finished coroutine does not wait.
    EXPECT_EQ(DrainScriptLog(), "inner done");
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "before|after");
}

TEST_F(CoroutineTest, StopCoroutineByNameLeavesCoroutinesStartedFromAnEnumerator)
{
    MonoBehaviour* runner = MakeRunner();
    CallScript(*runner, "StartForeverFromEnumerator");
    CallScript(*runner, "StopForever");
    // Stopping by name leaves the coroutine running, so the start call's step and one frame both
    // tick.
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "tick|tick");
    // StopAllCoroutines does reach it, so the next frame logs nothing.
    runner->StopAllCoroutines();
    RunFrame();
    EXPECT_EQ(DrainScriptLog(), "");
}

namespace
{
// An operation the test finishes by hand, as the background loader would.
class ManualOperation : public AsyncOperation
{
public:
    // The test sets done itself, and progress is either 0 or 1.
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0F : 0.0F; }
    bool done = false;
};
} // namespace

TEST_F(CoroutineTest, AsyncOperationResumesItsCoroutineAndRefusesASecondOne)
{
    MonoBehaviour* runner = MakeRunner();
    // The test holds the first reference; waiting from the coroutine brings the count to 2.
    ManualOperation* operation = new ManualOperation();
    MonoObject* managed = mono_object_new(mono_domain_get(), GetMonoManager().GetCommonClass(kCommonAsyncOperation));
    *reinterpret_cast<void**>(reinterpret_cast<char*>(managed) + sizeof(void*) * 2) = operation;

    // The managed AsyncOperation gets the native operation written into its first field by hand,
    // so the script yields this operation.
    CallScript(*runner, "StartWaitForOperation", managed);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    EXPECT_EQ(operation->GetRefCount(), 2);
    LogCapture capture;
    CallScript(*runner, "StartWaitForOperation", managed);
    EXPECT_TRUE(capture.Contains("This asynchronous operation is already being yielded from another coroutine."));
    // The refused second coroutine goes on in the next frame while the first is still waiting.
    RunFrame();
    // The refused one goes on in the next frame.
    EXPECT_EQ(DrainScriptLog(), "operation resumed");

    operation->done = true;
    // The operation is done, so InvokeCoroutine resumes the waiting coroutine at once, with no
    // frame run, and drops the reference it held.
    operation->InvokeCoroutine();
    EXPECT_EQ(DrainScriptLog(), "operation resumed");
    EXPECT_EQ(operation->GetRefCount(), 1);
    // This drops the test's own reference, the last one left.
    operation->Release();
}

TEST_F(CoroutineTest, NullRoutineRaisesIntoTheScript)
{
    MonoBehaviour* runner = MakeRunner();
    // StartCoroutine with a null routine raises into the script, which catches the exception and
    // logs it.
    CallScript(*runner, "StartNullRoutine");
    EXPECT_EQ(DrainScriptLog(), "null routine refused");
}
