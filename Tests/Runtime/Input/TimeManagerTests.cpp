/*
 * Drives TimeManager frame by frame on a clock the test moves by hand. It checks frame time, the
 * fixed-step loop, the frame cap, time scale and pause resync, and then the range checks and the
 * three-float serialized form. The fixture installs FakeClock through SetClock and calls
 * ResetTime; each Frame call moves gNow and then runs Update. After a frame, StepFixedTime is
 * called in a loop until it returns false, and while a step is active the time readers report the
 * fixed clock. Loaded values are repaired by DidLoad, which is the only call the loaders make.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Tests/Runtime/Input/ManagerStream.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Every fixture instance shares this value; FakeClock returns it, so each test sets exactly how
// much time passes.
double gNow = 0.0;
double FakeClock()
{
    return gNow;
}

// A manager on a clock the test moves by hand, reset at clock reading 100 s.
class TimeManagerTest : public testing::Test
{
protected:
    TimeManagerTest() : time(&GetDefaultAllocator(), kCreateObjectDefault)
    {
        gNow = 100.0;
        time.SetClock(&FakeClock);
        // ResetTime at clock 100 s makes that reading the manager's time zero.
        time.ResetTime();
    }
    // One frame: the clock moves by seconds, then the manager updates.
    void Frame(double seconds)
    {
        gNow += seconds;
        time.Update();
    }

    TimeManager time;
};
} // namespace

TEST_F(TimeManagerTest, FirstFrameIsTimeZeroAndFixedStepsFollowTheFrameClock)
{
    // The first frame after the reset reads time 0 however far the clock moved, and its delta is
    // the fixed timestep of 0.02.
    Frame(0.5);
    EXPECT_EQ(time.GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.02f);
    EXPECT_EQ(time.GetFrameCount(), 1);

    EXPECT_TRUE(time.StepFixedTime()) << "the first fixed step runs at fixed time 0";
    EXPECT_EQ(time.GetFixedTime(), 0.0);
    EXPECT_TRUE(time.IsInsideFixedStep());
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.02f) << "readers see the fixed clock inside a step";
    // The next fixed time, 0.02, is past the current time of 0, so this call ends the step.
    EXPECT_FALSE(time.StepFixedTime());
    EXPECT_FALSE(time.IsInsideFixedStep());

    Frame(0.03); // the pause flag of the reset gives one resync step
    // The resync frame advances by the fixed delta of 0.02, not the 0.03 that actually passed.
    EXPECT_NEAR(time.GetCurTime(), 0.02, 1e-9);
    int steps = 0;
    while (time.StepFixedTime())
        ++steps;
    EXPECT_EQ(steps, 1) << "equality still steps";

    Frame(0.05);
    EXPECT_NEAR(time.GetCurTime(), 0.07, 1e-9);
    EXPECT_NEAR(time.GetDeltaTime(), 0.05, 1e-6);
    steps = 0;
    // At time 0.07 the loop runs the steps at 0.04 and 0.06 and stops before 0.08.
    while (time.StepFixedTime())
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(time.GetFixedTime(), 0.06, 1e-6);
    EXPECT_LE(time.GetFixedTime(), time.GetCurTime());
}

TEST_F(TimeManagerTest, LongFrameIsCappedAndTheLostTimeNeverReturns)
{
    Frame(0.0);
    Frame(0.0); // resync step: time 0.02
    // The 2 s frame is cut to the maximum delta of 1/3 s; the other 5/3 s is dropped and not
    // spread over later frames.
    Frame(2.0);
    EXPECT_NEAR(time.GetCurTime(), 0.02 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(time.GetDeltaTime(), 1.0 / 3.0, 1e-6);
    // The next 0.04 s is measured from the clock as rebased after the cap, so it counts in full.
    Frame(0.04);
    EXPECT_NEAR(time.GetDeltaTime(), 0.04, 1e-6) << "measured from the rebased clock";
    EXPECT_NEAR(time.GetCurTime(), 0.02 + 1.0 / 3.0 + 0.04, 1e-6);
}

TEST_F(TimeManagerTest, ScaledTimeAdvancesByScaleTimesElapsed)
{
    Frame(0.0);
    Frame(0.0);
    time.SetTimeScale(0.5f);
    double before = time.GetCurTime();
    // At scale 0.5, 0.04 s of clock gives 0.02 s of game time and an inverse delta of 50.
    Frame(0.04);
    EXPECT_NEAR(time.GetCurTime() - before, 0.02, 1e-9);
    EXPECT_NEAR(time.GetDeltaTime(), 0.02, 1e-6);
    EXPECT_NEAR(time.GetInvDeltaTime(), 50.0, 1e-2);
}

TEST_F(TimeManagerTest, ZeroScaleStandsStillExceptAtTimeZero)
{
    time.SetTimeScale(0.0f);
    Frame(0.0);
    Frame(0.1); // resync with scale 0: SetTime(0) gives the 0.02 delta
    EXPECT_EQ(time.GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.02f);
    Frame(0.1);
    EXPECT_EQ(time.GetCurTime(), 0.0);
    Frame(0.0); // frames closer than 1e-5 s still advance by the unscaled floor
    EXPECT_NEAR(time.GetCurTime(), 1e-5, 1e-12);
    // Once the floor has been applied, scale 0 holds time still again, so 0.5 s of clock adds
    // nothing.
    Frame(0.5);
    EXPECT_NEAR(time.GetCurTime(), 1e-5, 1e-12);
    // With a zero delta, the inverse delta reads 1 rather than the result of a division.
    EXPECT_EQ(time.GetDeltaTime(), 0.0f);
    EXPECT_EQ(time.GetInvDeltaTime(), 1.0f);
}

TEST_F(TimeManagerTest, PauseOfAnyLengthResumesWithOneScaledStep)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.05);
    double before = time.GetCurTime();
    time.SetTimeScale(2.0f);
    // SetPauseResync makes the next frame a single step of the fixed delta times the scale, 0.02 ×
    // 2 = 0.04, however long the clock ran.
    time.SetPauseResync();
    Frame(3600.0);
    EXPECT_NEAR(time.GetCurTime() - before, 0.04, 1e-9);
    // After the resync, frames are measured from the resumed clock, so 0.01 × 2 adds 0.02.
    Frame(0.01);
    EXPECT_NEAR(time.GetCurTime() - before, 0.06, 1e-6) << "the pause does not come back";
}

TEST_F(TimeManagerTest, TimeScaleRangeAndItsReport)
{
    LogCapture capture;
    struct Case
    {
        float scale;
        bool accepted;
    };
    // The accepted range is checked case by case: 100 and 1000 are refused, while 99.9, 0 and -1
    // pass.
    const Case kCases[] = {{100.0f, false}, {99.9f, true}, {0.0f, true}, {-1.0f, true}, {1000.0f, false}};
    for (const Case& c : kCases)
    {
        // Starting each case from 0.25 shows that a refused scale leaves the previous value in
        // place.
        time.SetTimeScale(0.25f);
        capture.Clear();
        time.SetTimeScale(c.scale);
        EXPECT_EQ(time.GetTimeScale(), c.accepted ? c.scale : 0.25f) << c.scale;
        // Each refusal logs exactly one entry, and accepted values log none.
        EXPECT_EQ(capture.Count(), c.accepted ? 0u : 1u) << c.scale;
    }
    time.SetTimeScale(100.0f);
    ASSERT_EQ(capture.Entries().back().message, "Time.timeScale is out of range. Needs to be between 0.01 and 100.");
    // The console output carries the source file and line of the report.
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Input/TimeManager Line: 298)"), std::string::npos);
}

TEST_F(TimeManagerTest, ConsistencyClampsTheFixedTimestep)
{
    struct Case
    {
        float fixed;
        float maximum;
        float expectedFixed;
        float expectedMaximum;
    };
    // The fixed timestep is clamped into the range 0.0001 to 10, and the maximum delta is raised
    // to at least the fixed timestep; for example, 20 with 0.3 becomes 10 and 10.
    const Case kCases[] = {
        {0.0f, 0.3f, 0.0001f, 0.3f},  {20.0f, 0.3f, 10.0f, 10.0f},
        {0.05f, 0.01f, 0.05f, 0.05f}, {0.02f, 1.0f / 3.0f, 0.02f, 1.0f / 3.0f},
        {-1.0f, 0.3f, 0.0001f, 0.3f},
    };
    for (const Case& c : kCases)
    {
        time.SetFixedDeltaTime(c.fixed);
        time.SetMaximumDeltaTime(c.maximum);
        time.CheckConsistency();
        EXPECT_FLOAT_EQ(time.GetFixedDeltaTime(), c.expectedFixed) << c.fixed;
        EXPECT_FLOAT_EQ(time.GetMaximumDeltaTime(), c.expectedMaximum) << c.fixed;
    }
}

TEST(TimeSource, ClockIsMonotonicFromZeroAndThePlayerIsInPlayMode)
{
    double first = GetTimeSinceStartup();
    double second = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second, first);
    EXPECT_TRUE(IsPlayMode());

    TimeManager time(&GetDefaultAllocator(), kCreateObjectDefault);
    // Class ID 5 identifies the time manager; its defaults are scale 1, fixed step 0.02 and
    // maximum delta 1/3.
    EXPECT_EQ(time.GetClassID(), 5);
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(time.GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time.GetMaximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_GE(time.GetRealtimeSinceStartup(), 0.0);
}

TEST(TimeManagerSerialization, ThreeFloatsRoundTripAndLoadFixesTheInverse)
{
    TimeManager source(&GetDefaultAllocator(), kCreateObjectDefault);
    source.SetFixedDeltaTime(0.05f);
    source.SetMaximumDeltaTime(0.25f);
    source.SetTimeScale(0.5f);
    std::vector<unsigned char> bytes = WriteObject(source);
    // The serialized form is exactly three floats, 12 bytes.
    ASSERT_EQ(bytes.size(), 12u);

    TimeManager target(&GetDefaultAllocator(), kCreateObjectDefault);
    EXPECT_EQ(ReadObject(target, bytes), 12);
    target.CheckConsistency();
    target.DidLoad(kDidLoadFromMainThread);
    EXPECT_FLOAT_EQ(target.GetFixedDeltaTime(), 0.05f);
    // After DidLoad, the fixed record's invDeltaTime follows the loaded fixed step: 1 / 0.05 = 20.
    EXPECT_FLOAT_EQ(target.GetFixedTimeRecord().invDeltaTime, 20.0f);
    EXPECT_FLOAT_EQ(target.GetMaximumDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(target.GetTimeScale(), 0.5f);

    std::string tree = TypeTreeListing(target);
    // The type tree lists the fixed timestep, then the maximum allowed timestep, then the time
    // scale.
    EXPECT_LT(tree.find("Fixed Timestep"), tree.find("Maximum Allowed Timestep"));
    EXPECT_LT(tree.find("Maximum Allowed Timestep"), tree.find("m_TimeScale"));
}

TEST(TimeManagerSerialization, LoadedStepsOutOfRangeAreRepairedBeforeTheFirstFixedStep)
{
    // Stored fixed timesteps that would never let the fixed-step loop catch up (0, negative, too small to move
    // the clock) or that are too large; the loaders call only DidLoad.
    struct Case
    {
        float fixed;
        float maximum;
        float expectedFixed;
        float expectedMaximum;
    };
    // DidLoad alone applies the same clamp as CheckConsistency, so 1e-30 is raised to 0.0001 and a
    // maximum of 0.001 is lifted to the 0.02 step.
    const Case kCases[] = {
        {0.0f, 0.3f, 0.0001f, 0.3f}, {-0.02f, 0.3f, 0.0001f, 0.3f}, {1e-30f, 0.3f, 0.0001f, 0.3f},
        {50.0f, 0.3f, 10.0f, 10.0f}, {0.02f, 0.001f, 0.02f, 0.02f}, {0.05f, 0.25f, 0.05f, 0.25f},
    };
    for (const Case& c : kCases)
    {
        TimeManager source(&GetDefaultAllocator(), kCreateObjectDefault);
        source.SetFixedDeltaTime(c.fixed);
        source.SetMaximumDeltaTime(c.maximum);
        std::vector<unsigned char> bytes = WriteObject(source);

        TimeManager target(&GetDefaultAllocator(), kCreateObjectDefault);
        ASSERT_EQ(ReadObject(target, bytes), 12) << c.fixed;
        target.DidLoad(kDidLoadFromMainThread);
        EXPECT_FLOAT_EQ(target.GetFixedDeltaTime(), c.expectedFixed) << c.fixed;
        EXPECT_FLOAT_EQ(target.GetMaximumDeltaTime(), c.expectedMaximum) << c.fixed;
        EXPECT_FLOAT_EQ(target.GetFixedTimeRecord().invDeltaTime, 1.0f / c.expectedFixed) << c.fixed;

        // One frame of a second: the fixed-step loop ends after the steps that fit.
        target.ResetTime();
        target.Update();
        // SetTime(1.0) puts the current time one second ahead, so the loop must stop after the
        // steps at 0, 0.0001, and so on up to 1.0.
        target.SetTime(1.0);
        int steps = 0;
        // The 20000 bound ends the loop even if StepFixedTime never returns false.
        while (target.StepFixedTime() && steps <= 20000)
            ++steps;
        // At the 0.0001 floor, one second holds 10001 steps, counting the one at time 0.
        EXPECT_LE(steps, 10001) << c.fixed;
    }
}

TEST(TimeManagerSerialization, LoadedTimeScaleThatWouldBeRefusedIsReportedAndReadsAsOne)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float stored;
        float loaded;
        size_t reports;
    };
    // Values the setter would refuse (100, 1e30 and NaN) are replaced by 1 on load with one report
    // each, while 0 and -1 load as stored.
    const Case kCases[] = {{0.5f, 0.5f, 0},   {99.0f, 99.0f, 0}, {0.0f, 0.0f, 0}, {-1.0f, -1.0f, 0},
                           {100.0f, 1.0f, 1}, {1e30f, 1.0f, 1},  {kNaN, 1.0f, 1}};
    for (const Case& c : kCases)
    {
        TimeManager source(&GetDefaultAllocator(), kCreateObjectDefault);
        std::vector<unsigned char> bytes = WriteObject(source);
        ASSERT_EQ(bytes.size(), 12u);
        memcpy(bytes.data() + 8, &c.stored, sizeof(float)); // "m_TimeScale" is the third float

        TimeManager target(&GetDefaultAllocator(), kCreateObjectDefault);
        ASSERT_EQ(ReadObject(target, bytes), 12) << c.stored;
        // The capture starts after ReadObject, so only what DidLoad logs is counted.
        LogCapture log;
        target.DidLoad(kDidLoadFromMainThread);
        EXPECT_EQ(target.GetTimeScale(), c.loaded) << c.stored;
        ASSERT_EQ(log.Count(), c.reports) << c.stored;
        if (c.reports)
        {
            EXPECT_TRUE(log.Contains("Time.timeScale is out of range. Needs to be between 0.01 and 100.")) << c.stored;
        }
    }
}
