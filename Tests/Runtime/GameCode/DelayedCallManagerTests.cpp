/*
 * Tests the delayed-call manager against a time manager on a hand-moved clock (FakeClock returns
 * gNow). Each test schedules callbacks, typically Record, which appends its user-data string to
 * gRuns, with CountCleanup counting releases. It then calls Update with a mask of run points and
 * checks which calls ran, in what order and how many clean-ups happened. The fixture puts both
 * managers in their context slots, so callbacks reach the manager through GetDelayedCallManager;
 * Frame advances the clock and updates time only. A randomised run checks that every call is
 * cleaned up exactly once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/Rand.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Seconds read by the time manager through FakeClock; only Frame and SetUp change it.
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}

std::vector<std::string> gRuns;
int gCleanups = 0;

// Ignores the target and logs the C string passed as user data.
void Record(Object*, void* userData)
{
    gRuns.push_back(static_cast<const char*>(userData));
}
void CountCleanup(void*)
{
    ++gCleanups;
}

// A time manager on a hand-moved clock and a delayed-call manager in their slots, plus one target object.
class DelayedCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesRegistered();
        // Starts the clock away from zero.
        gNow = 100.0;
        gRuns.clear();
        gCleanups = 0;
        time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
        time->SetClock(&FakeClock);
        time->ResetTime();
        // Installing the time manager in its slot lets the delayed-call manager read the current
        // time from it.
        SetManagerPtrInContext(kTimeManagerSlot, time);
        calls =
            static_cast<DelayedCallManager*>(Produce(ClassID(DelayedCallManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        target = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
        // The first frame after a reset stays at time 0 and the next advances by the 0.02 s resynchronisation
        // step; from then on frames follow the clock.
        time->Update();
        Frame(0.02);
    }
    void TearDown() override
    {
        DestroySingleObject(calls);
        DestroySingleObject(time);
        DestroySingleObject(target);
    }
    // One frame of the given length: the time manager's update only.
    void Frame(double seconds)
    {
        gNow += seconds;
        time->Update();
    }
    void Schedule(const char* name, float delay, int mode, float repeatRate = 0.0F)
    {
        // The name goes in as user data and CountCleanup as its clean-up; mode is a mask of the
        // run points at which the call may run.
        calls->CallDelayed(&Record, target, delay, const_cast<char*>(name), repeatRate, &CountCleanup, mode);
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    Object* target = nullptr;
};

typedef std::vector<std::string> Runs;

TEST_F(DelayedCallTest, DueCallsRunOnlyAtMatchingPointsInTimeThenSchedulingOrder)
{
    // Negative delays are already due; "late" becomes due 0.5 s after scheduling.
    Schedule("fixed", -1.0F, DelayedCallManager::kRunFixedStep);
    Schedule("late", 0.5F, DelayedCallManager::kRunDynamicFrame);
    Schedule("frameA", -1.0F, DelayedCallManager::kRunDynamicFrame);
    Schedule("frameB", -1.0F, DelayedCallManager::kRunDynamicFrame);
    Frame(0.02);
    // None of the calls has the startup point in its mode, so nothing runs.
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_TRUE(gRuns.empty());
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    // Due calls with a matching mode run in the order they were scheduled.
    EXPECT_EQ(gRuns, (Runs{"frameA", "frameB"}));
    calls->Update(DelayedCallManager::kRunFixedStep);
    EXPECT_EQ(gRuns, (Runs{"frameA", "frameB", "fixed"}));
    // Two 0.3 s frames move time past the 0.5 s delay of "late".
    Frame(0.3);
    Frame(0.3);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns.back(), "late");
    // Each of the four one-shot calls was cleaned up after running, leaving nothing pending.
    EXPECT_EQ(gCleanups, 4);
    EXPECT_EQ(calls->GetCallCount(), 0u);
}

void ScheduleZeroDelay(Object* target, void*)
{
    gRuns.push_back("outer");
    // Zero delay, scheduled while an update is running.
    GetDelayedCallManager().CallDelayed(&Record, target, 0.0F, const_cast<char*>("inner"), 0.0F, nullptr,
                                        DelayedCallManager::kRunDynamicFrame);
}

TEST_F(DelayedCallTest, ZeroDelayScheduledDuringAnUpdateWaitsForALaterUpdate)
{
    // Already due at the first update.
    calls->CallDelayed(&ScheduleZeroDelay, target, -1.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"outer"}));
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"outer", "inner"}));
}

TEST_F(DelayedCallTest, StartCallScheduledDuringUpdateRunsAtTheFollowingFramePoint)
{
    Frame(0.02);
    calls->Update(DelayedCallManager::kRunStartupFrame);
    // Scheduled as a script's Start is, while behaviours update.
    Schedule("start", -10.0F,
             DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunDynamicFrame |
                 DelayedCallManager::kRunStartupFrame);
    // Already due, and its mode includes the dynamic-frame point, so it runs at this update.
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"start"}));
}

TEST_F(DelayedCallTest, NextFrameCallsNeverRunInTheSchedulingFrame)
{
    Frame(0.02);
    // However many updates this frame has, kWaitForNextFrame keeps the call from running in it.
    Schedule("next", -1.0F, DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kWaitForNextFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_TRUE(gRuns.empty());
    // Time moves on by one frame, and only now does the call run.
    Frame(0.02);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"next"}));
}

void CancelSecond(Object* target, void*)
{
    gRuns.push_back("first");
    // Cancels every pending Record call of the target, with no match filter.
    GetDelayedCallManager().CancelCallDelayed(target, &Record, nullptr, nullptr);
}

TEST_F(DelayedCallTest, CallbackThatCancelsTheNextCallMakesTheWalkSkipIt)
{
    // Time order is CancelSecond (-2), second and third (-1), CancelSecond (-0.5); the first
    // cancels second and third before the walk reaches them, and the last finds nothing to cancel.
    calls->CallDelayed(&CancelSecond, target, -2.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kRunDynamicFrame);
    Schedule("second", -1.0F, DelayedCallManager::kRunDynamicFrame);
    Schedule("third", -1.0F, DelayedCallManager::kRunDynamicFrame);
    calls->CallDelayed(&CancelSecond, target, -0.5F, nullptr, 0.0F, nullptr, DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"first", "first"}));
    // The two clean-ups are those of second and third; the CancelSecond calls have none.
    EXPECT_EQ(gCleanups, 2);
    EXPECT_EQ(calls->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, CallOfADestroyedTargetIsDroppedWithOneCleanup)
{
    Object* doomed = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    // Due 0.1 s from now, but its target is destroyed before then.
    calls->CallDelayed(&Record, doomed, 0.1F, const_cast<char*>("never"), 0.0F, &CountCleanup,
                       DelayedCallManager::kRunDynamicFrame);
    DestroySingleObject(doomed);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gCleanups, 0); // not due yet
    Frame(0.2);
    // Once due, the call is dropped without running; the second update shows it is not cleaned up
    // again.
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_TRUE(gRuns.empty());
    EXPECT_EQ(gCleanups, 1);
    EXPECT_EQ(calls->GetCallCount(), 0u);
}

TEST_F(DelayedCallTest, LaggingRepeatCatchesUpOnePeriodPerUpdate)
{
    Frame(0.02);
    // Scheduled at 0.04 s, so it is first due at 0.14 s and every 0.1 s after that.
    Schedule("tick", 0.1F, DelayedCallManager::kRunDynamicFrame, 0.1F);
    Frame(0.35); // a stall: the call is three periods behind
    // Time stays still across the five updates, so only catch-up can produce runs.
    for (int update = 0; update < 5; ++update)
        calls->Update(DelayedCallManager::kRunDynamicFrame);
    // Due at 0.14, 0.24 and 0.34; the capped clock stands at 0.04 + 1/3: three runs, then ahead of it.
    EXPECT_EQ(gRuns.size(), 3u);
    EXPECT_EQ(gCleanups, 0);
    // The repeating call is still pending; only ClearAll releases it, with one clean-up.
    ASSERT_EQ(calls->GetCallCount(), 1u);
    calls->ClearAll();
    EXPECT_EQ(gCleanups, 1);
}

TEST_F(DelayedCallTest, NonFiniteTimesAreRefusedWithAReportAndTheirDataReleased)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float delay;
        float repeatRate;
    };
    // NaN and both infinities as delays, then NaN and infinity as repeat rates.
    const Case kCases[] = {{kNaN, 0.0F}, {kInfinity, 0.0F}, {-kInfinity, 0.0F}, {1.0F, kNaN}, {1.0F, kInfinity}};
    for (const Case& c : kCases)
    {
        LogCapture capture;
        Schedule("bad", c.delay, DelayedCallManager::kRunDynamicFrame, c.repeatRate);
        EXPECT_TRUE(capture.Contains("must be finite")) << c.delay << " " << c.repeatRate;
    }
    EXPECT_EQ(calls->GetCallCount(), 0u);
    // Every refused call's data was released through its clean-up, once per case.
    EXPECT_EQ(gCleanups, static_cast<int>(std::size(kCases)));
}

// Match filter comparing the call's user-data string with the argument string.
bool MatchesName(void* callUserData, void* argument)
{
    return std::string(static_cast<const char*>(callUserData)) == static_cast<const char*>(argument);
}

TEST_F(DelayedCallTest, CancellingRemovesWithCleanupOnlyTheMatchingCalls)
{
    Object* other = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    Schedule("a", 1.0F, DelayedCallManager::kRunDynamicFrame);
    Schedule("b", 1.0F, DelayedCallManager::kRunDynamicFrame);
    // Same user data "a" but another target and mode 2.
    calls->CallDelayed(&Record, other, 1.0F, const_cast<char*>("a"), 0.0F, &CountCleanup, 2);
    // Only target's "a" call matches both the target and the filter; "b" and other's "a" stay
    // pending.
    calls->CancelCallDelayed(target, &Record, &MatchesName, const_cast<char*>("a"));
    EXPECT_EQ(gCleanups, 1);
    EXPECT_EQ(calls->GetCallCount(), 2u);
    // Removes target's calls whose callback is either of the two, which takes "b" since it uses
    // Record.
    calls->CancelCallDelayed2(target, &CancelSecond, &Record);
    EXPECT_EQ(gCleanups, 2);
    // Takes other's remaining "a" call.
    calls->CancelAllCallDelayed(other);
    EXPECT_EQ(gCleanups, 3);
    EXPECT_EQ(calls->GetCallCount(), 0u);
    DestroySingleObject(other);
}

TEST_F(DelayedCallTest, DestroyingTheManagerCleansUpEveryPendingCallOnce)
{
    Schedule("a", 1.0F, DelayedCallManager::kRunDynamicFrame);
    Schedule("b", 2.0F, DelayedCallManager::kRunDynamicFrame, 0.5F);
    // The destroyed manager releases the one-shot and the repeating call once each without running
    // them; a new manager is installed so TearDown has one to destroy.
    DestroySingleObject(calls);
    calls = static_cast<DelayedCallManager*>(Produce(ClassID(DelayedCallManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
    EXPECT_EQ(gCleanups, 2);
    EXPECT_TRUE(gRuns.empty());
}
} // namespace

namespace
{
void DestroyTargetLater(Object* target, void*)
{
    gRuns.push_back("asked");
    // Asks for the target's destruction with zero delay while the manager is updating.
    DestroyObjectDelayed(target, 0.0F);
}

TEST_F(DelayedCallTest, DelayedDestructionNeverHappensInTheUpdateThatAskedForIt)
{
    Object* doomed = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    int doomedID = doomed->GetInstanceID();
    calls->CallDelayed(&DestroyTargetLater, doomed, -1.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kRunFixedStep);
    // The fixed-step call runs, yet the target survives this update.
    calls->Update(DelayedCallManager::kRunFixedStep | DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns, (Runs{"asked"}));
    EXPECT_NE(InstanceIDToObject(doomedID), nullptr);
    // A startup-frame update does not destroy it either.
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_NE(InstanceIDToObject(doomedID), nullptr);
    // A later fixed-step update destroys it and leaves no call pending.
    calls->Update(DelayedCallManager::kRunFixedStep);
    EXPECT_EQ(InstanceIDToObject(doomedID), nullptr);
    EXPECT_EQ(calls->GetCallCount(), 0u);
}
} // namespace

namespace
{
TEST_F(DelayedCallTest, NegativeRepeatWaitingForTheNextFrameRunsOncePerFrameUntilCancelled)
{
    const int kMode = DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kWaitForNextFrame;
    // Negative repeat rate together with kWaitForNextFrame.
    Schedule("frame", -1.0F, kMode, -1.0F);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(0.02);
        calls->Update(DelayedCallManager::kRunDynamicFrame);
        // The second update in each frame runs nothing, so the call runs once per frame.
        calls->Update(DelayedCallManager::kRunDynamicFrame);
    }
    EXPECT_EQ(gRuns, (Runs{"frame", "frame", "frame"}));
    EXPECT_EQ(gCleanups, 0);
    // The repeating call is released only when it is cancelled.
    calls->CancelAllCallDelayed(target);
    EXPECT_EQ(gCleanups, 1);
    Frame(0.02);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gRuns.size(), 3u);
}
} // namespace

namespace
{
TEST_F(DelayedCallTest, ManagerStoresNoFieldsOfItsOwn)
{
    Schedule("pending", 5.0F, DelayedCallManager::kRunDynamicFrame);
    // Writing the manager gives no bytes, and reading no bytes consumes none.
    EXPECT_TRUE(WriteObject(*calls).empty());
    EXPECT_EQ(ReadObject(*calls, {}), 0);
    EXPECT_EQ(calls->GetCallCount(), 1u); // reading settings leaves the scheduled calls alone
}
} // namespace

namespace
{
// One scheduled call's record: how often it ran and was cleaned up.
struct Tracked
{
    int runs = 0;
    int cleanups = 0;
    bool repeating = false;
};
std::vector<Object*> gTargets;

// Fails the test if a call runs after its clean-up. Every third run of a record cancels all calls
// of the target picked by that run count.
void RunTracked(Object*, void* userData)
{
    Tracked* tracked = static_cast<Tracked*>(userData);
    EXPECT_EQ(tracked->cleanups, 0) << "a call ran after its clean-up";
    ++tracked->runs;
    // Callbacks schedule and cancel too, as scripts' coroutines and invokes do.
    if (tracked->runs % 3 == 0 && !gTargets.empty())
        GetDelayedCallManager().CancelAllCallDelayed(gTargets[static_cast<size_t>(tracked->runs) % gTargets.size()]);
}
void CleanupTracked(void* userData)
{
    ++static_cast<Tracked*>(userData)->cleanups;
}

TEST_F(DelayedCallTest, EveryCallIsCleanedUpExactlyOnceWhateverHappensToIt)
{
    // Sized once and never grown, so element addresses passed as user data stay valid.
    std::vector<Tracked> tracked(600);
    Rand random(12345);
    for (int i = 0; i < 4; ++i)
        gTargets.push_back(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    // A mix of single run points and combined masks.
    const int kModes[] = {1, 2, 3, 4, 6, 7, 10, 32, 2 | 8};
    size_t next = 0;
    for (int step = 0; step < 2000; ++step)
    {
        // About 40% of steps schedule while records remain, 30% update at one of six single-bit
        // points, 20% advance the clock by 0 to 0.03 s, and the rest occasionally destroy a
        // target.
        uint32_t choice = random.Get() % 10;
        if (choice < 4 && next < tracked.size())
        {
            Tracked& call = tracked[next++];
            call.repeating = random.Get() % 4 == 0;
            // Delay from -0.05 to 0.14 s in 0.01 steps.
            float delay = static_cast<float>(static_cast<int>(random.Get() % 20) - 5) * 0.01F;
            float rate = call.repeating ? static_cast<float>(static_cast<int>(random.Get() % 7) - 3) * 0.01F : 0.0F;
            // Reset because the drawn rate can be zero, which makes the call one-shot.
            call.repeating = rate != 0.0F;
            // With no targets left, calls get a null target.
            Object* callTarget = gTargets.empty() ? nullptr : gTargets[random.Get() % gTargets.size()];
            calls->CallDelayed(&RunTracked, callTarget, delay, &call, rate, &CleanupTracked,
                               kModes[random.Get() % std::size(kModes)]);
        }
        else if (choice < 7)
            calls->Update(1 << (random.Get() % 6));
        else if (choice < 9)
            Frame(0.01 * (random.Get() % 4));
        else if (!gTargets.empty() && random.Get() % 8 == 0)
        {
            size_t victim = random.Get() % gTargets.size();
            DestroySingleObject(gTargets[victim]);
            // Removed so later callbacks never cancel by a destroyed target's pointer.
            gTargets.erase(gTargets.begin() + static_cast<long>(victim));
        }
    }
    // Releases every call still pending, so each scheduled call should end with exactly one
    // clean-up.
    calls->ClearAll();
    int runs = 0;
    for (size_t i = 0; i < next; ++i)
    {
        EXPECT_EQ(tracked[i].cleanups, 1) << "call " << i;
        // A one-shot call runs at most once.
        EXPECT_TRUE(tracked[i].repeating || tracked[i].runs <= 1) << "call " << i;
        runs += tracked[i].runs;
    }
    EXPECT_GT(runs, 20); // the sequence really ran calls, not only dropped them
    for (Object* remaining : gTargets)
        DestroySingleObject(remaining);
    gTargets.clear();
}
} // namespace

namespace
{
void RunNestedUpdate(Object* target, void*)
{
    gRuns.push_back("outer");
    // As a level loaded synchronously from inside a callback runs the after-load update.
    GetDelayedCallManager().CallDelayed(&Record, target, -1.0F, const_cast<char*>("scheduled"), 0.0F, nullptr,
                                        DelayedCallManager::kRunDynamicFrame);
    // A nested update at the dynamic-frame and after-level-load points, run from inside a
    // callback.
    GetDelayedCallManager().Update(DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kAfterLevelLoad);
}

TEST_F(DelayedCallTest, NestedUpdateFromACallbackLeavesTheOuterWalkSound)
{
    // Order by time: outer (-3), after load (-2.5), next (-2), last (-0.5); "scheduled" is added
    // at -1 during outer's run.
    calls->CallDelayed(&RunNestedUpdate, target, -3.0F, nullptr, 0.0F, nullptr, DelayedCallManager::kRunDynamicFrame);
    Schedule("after load", -2.5F, DelayedCallManager::kAfterLevelLoad);
    Schedule("next", -2.0F, DelayedCallManager::kRunDynamicFrame);
    Schedule("last", -0.5F, DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    // The nested update is an update of its own: it runs every due call, the one scheduled just before it too.
    // The outer walk goes on behind it and runs nothing twice.
    EXPECT_EQ(gRuns, (Runs{"outer", "after load", "next", "scheduled", "last"}));
    EXPECT_EQ(calls->GetCallCount(), 0u);
}
} // namespace

namespace
{
int gTinyRepeatRuns = 0;
void CountAndStopRunaway(Object* target, void*)
{
    // Guard: a walk that never ends would otherwise hang the test instead of failing it.
    if (++gTinyRepeatRuns == 10000)
        GetDelayedCallManager().CancelAllCallDelayed(target);
}

TEST_F(DelayedCallTest, RepeatTooSmallToMoveTheTimeWaitsForTheNextUpdate)
{
    // Rates that vanish against the call's time leave the copy where it was; two such calls used to leap over
    // each other for ever inside one update. Positive and negative tiny rates, at small and large times.
    struct Case
    {
        float delay;
        float rate;
    };
    const Case kCases[] = {{0.0F, 1e-12F}, {-0.5F, -1e-12F}, {-5000.0F, 1e-5F}};
    for (const Case& c : kCases)
    {
        gTinyRepeatRuns = 0;
        for (int i = 0; i < 2; ++i)
            calls->CallDelayed(&CountAndStopRunaway, target, c.delay, nullptr, c.rate, nullptr,
                               DelayedCallManager::kRunDynamicFrame);
        // Each update runs each tiny-rate call once and leaves both pending, so two updates give
        // four runs.
        calls->Update(DelayedCallManager::kRunDynamicFrame);
        EXPECT_EQ(gTinyRepeatRuns, 2) << c.rate;
        calls->Update(DelayedCallManager::kRunDynamicFrame);
        EXPECT_EQ(gTinyRepeatRuns, 4) << c.rate;
        EXPECT_EQ(calls->GetCallCount(), 2u) << c.rate;
        calls->CancelAllCallDelayed(target);
    }
    // A rate that does move the time keeps catching up within the update as before.
    gTinyRepeatRuns = 0;
    for (int i = 0; i < 2; ++i)
        calls->CallDelayed(&CountAndStopRunaway, target, -0.35F, nullptr, 0.1F, nullptr,
                           DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    EXPECT_EQ(gTinyRepeatRuns, 8);
    calls->CancelAllCallDelayed(target);
}
} // namespace

namespace
{
Object* gCascadeTarget = nullptr;
int gCascadeCleanups = 0;
// Callback that does nothing, for calls that only exercise clean-ups.
void NoOp(Object*, void*) {}
// A clean-up that releases more than its own call: it cancels every call of the other target, as releasing one
// script's data may stop that script's other pending calls.
void CleanupCancellingOthers(void*)
{
    ++gCascadeCleanups;
    if (Object* other = gCascadeTarget)
    {
        // Cleared first so the cascade happens once, and the clean-ups of other's calls do not
        // start it again.
        gCascadeTarget = nullptr;
        DelayedCallManager& manager = GetDelayedCallManager();
        manager.CancelAllCallDelayed(other);
        // New calls may take the places just freed.
        manager.CallDelayed(&NoOp, other, 100.0F, nullptr, 0.0F, nullptr, 2);
        manager.CallDelayed(&NoOp, other, 100.0F, nullptr, 0.0F, nullptr, 2);
    }
}

TEST_F(DelayedCallTest, CleanupThatCancelsTheNextCallLeavesEveryCancelWalkSound)
{
    Object* other = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    int data = 0;
    enum Kind
    {
        kByCallback,
        kByEitherCallback,
        kAll
    };
    for (Kind kind : {kByCallback, kByEitherCallback, kAll})
    {
        // Interleaved in time: the walk over target's calls meets other's call right after the first clean-up.
        calls->CallDelayed(&NoOp, target, 1.0F, &data, 0.0F, &CleanupCancellingOthers, 2);
        calls->CallDelayed(&NoOp, other, 1.0F, &data, 0.0F, &CleanupCancellingOthers, 2);
        calls->CallDelayed(&NoOp, target, 1.0F, &data, 0.0F, &CleanupCancellingOthers, 2);
        calls->CallDelayed(&NoOp, other, 1.0F, &data, 0.0F, &CleanupCancellingOthers, 2);
        gCascadeTarget = other;
        gCascadeCleanups = 0;
        if (kind == kByCallback)
            calls->CancelCallDelayed(target, &NoOp, nullptr, nullptr);
        else if (kind == kByEitherCallback)
            calls->CancelCallDelayed2(target, &Record, &NoOp);
        else
            calls->CancelAllCallDelayed(target);
        // Four clean-ups: target's two from the cancel and other's two from the cascade set off by
        // the first.
        EXPECT_EQ(gCascadeCleanups, 4) << kind;
        EXPECT_EQ(calls->GetCallCount(), 2u) << kind; // the two scheduled by the clean-up
        // Clears the two calls the cascade scheduled before the next kind runs.
        calls->CancelAllCallDelayed(other);
    }
    // Destroyed only after its calls are gone.
    DestroySingleObject(other);
}
} // namespace
