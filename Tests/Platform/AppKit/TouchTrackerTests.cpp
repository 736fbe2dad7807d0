/*
 * Tests for TouchTracker. It turns per-finger Begin, Move and End calls into an AppTouchEvent
 * whose changed list holds the touch the call concerns and whose all list holds every followed
 * touch. Identities are nonzero and keep increasing, and quick taps near one place raise tapCount.
 * Drop forgets a finger silently, and at most kMaxActiveTouches fingers are followed at once.
 * Calls for a finger that is not being followed return false and report nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/TouchTracker.h"

TEST(TouchTracker, FollowsOneFingerThroughItsPhases)
{
    TouchTracker tracker;
    AppTouchEvent event;
    // The arguments are finger id, x, y, timestamp and the event to fill. The call returns true
    // when the finger starts being followed.
    ASSERT_TRUE(tracker.Begin(7, 10, 20, 1.0, event));
    ASSERT_EQ(event.changed.size(), 1u);
    uintptr_t identity = event.changed[0].identity;
    EXPECT_NE(identity, 0u);
    EXPECT_EQ(event.changed[0].phase, kAppTouchBegan);
    EXPECT_EQ(event.changed[0].tapCount, 1);

    ASSERT_TRUE(tracker.Move(7, 15, 25, 1.1, event));
    EXPECT_EQ(event.changed[0].identity, identity);
    EXPECT_EQ(event.changed[0].phase, kAppTouchMoved);
    // previousX carries the 10 from Begin, and x has the new 15.
    EXPECT_FLOAT_EQ(event.changed[0].previousX, 10.0F);
    EXPECT_FLOAT_EQ(event.changed[0].x, 15.0F);
    EXPECT_DOUBLE_EQ(event.changed[0].timestamp, 1.1);

    ASSERT_TRUE(tracker.End(7, 15, 25, 1.2, false, event));
    EXPECT_EQ(event.changed[0].phase, kAppTouchEnded);
    ASSERT_EQ(event.all.size(), 1u); // the ended touch still belongs to its own event
    EXPECT_EQ(tracker.GetActiveCount(), 0u);
    // After End, finger 7 is no longer followed, so its Move is refused.
    EXPECT_FALSE(tracker.Move(7, 1, 1, 1.3, event));
}

TEST(TouchTracker, OtherFingersAppearStationaryInAllTouches)
{
    TouchTracker tracker;
    AppTouchEvent event;
    tracker.Begin(1, 0, 0, 0.0, event);
    tracker.Begin(2, 50, 50, 0.0, event);
    ASSERT_TRUE(tracker.Move(2, 60, 60, 0.1, event));
    ASSERT_EQ(event.all.size(), 2u);
    // Finger 1 began first and is listed first. It is stationary because this call moved only
    // finger 2.
    EXPECT_EQ(event.all[0].phase, kAppTouchStationary);
    EXPECT_EQ(event.all[1].phase, kAppTouchMoved);
    EXPECT_NE(event.all[0].identity, event.all[1].identity);
    EXPECT_FALSE(tracker.Begin(2, 0, 0, 0.2, event)); // already down
}

TEST(TouchTracker, QuickTapsAtOnePlaceCountUpAndIdentitiesAreNeverReused)
{
    TouchTracker tracker;
    AppTouchEvent event;
    uintptr_t previous = 0;
    struct Case
    {
        double time;
        float x;
        int tapCount;
    };
    // Trace: 0.2 s after the previous end and 5 points away gives a second tap, and at 0.4 a
    // third. At 1.5 the gap since the end at 0.45 is too long, so the count restarts. At 1.6 the
    // gap is short, but x moved by 100, so it restarts again.
    const Case kCases[] = {{0.0, 100, 1}, {0.2, 105, 2}, {0.4, 100, 3}, {1.5, 100, 1}, {1.6, 200, 1}};
    for (const Case& c : kCases)
    {
        tracker.Begin(1, c.x, 100, c.time, event);
        EXPECT_EQ(event.changed[0].tapCount, c.tapCount) << "tap at " << c.time;
        // Identity rises strictly, even though the same finger id 1 is reused for every tap.
        EXPECT_GT(event.changed[0].identity, previous);
        previous = event.changed[0].identity;
        tracker.End(1, c.x, 100, c.time + 0.05, false, event);
    }
}

TEST(TouchTracker, DropForgetsWithoutAnEvent)
{
    TouchTracker tracker;
    AppTouchEvent event;
    tracker.Begin(1, 0, 0, 0.0, event);
    // Drop fills no event.
    tracker.Drop(1);
    EXPECT_EQ(tracker.GetActiveCount(), 0u);
    EXPECT_FALSE(tracker.End(1, 0, 0, 0.1, false, event));
}

TEST(TouchTracker, FollowsAtMostTheMaximumNumberOfFingers)
{
    TouchTracker tracker;
    AppTouchEvent event;
    // 25000 is far beyond the maximum, so most of these Begins are refused.
    const int kFingers = 25000;
    int began = 0;
    size_t largestEvent = 0;
    for (int finger = 0; finger < kFingers; ++finger)
        if (tracker.Begin(finger, 1, 1, 0.0, event))
        {
            ++began;
            // The all list never grows past the maximum either.
            largestEvent = std::max(largestEvent, event.all.size());
        }
    EXPECT_EQ(began, static_cast<int>(TouchTracker::kMaxActiveTouches));
    EXPECT_EQ(tracker.GetActiveCount(), TouchTracker::kMaxActiveTouches);
    EXPECT_EQ(largestEvent, TouchTracker::kMaxActiveTouches);
    // Fingers beyond the maximum were never followed: their moves and ends change nothing.
    EXPECT_FALSE(tracker.Move(kFingers - 1, 2, 2, 0.1, event));
    EXPECT_FALSE(tracker.End(kFingers - 1, 2, 2, 0.1, false, event));
    // Once one lifts, another may go down.
    EXPECT_TRUE(tracker.End(0, 1, 1, 0.2, false, event));
    // Finger id kFingers was never seen before, yet it is accepted once a slot frees, bringing the
    // count back to the maximum.
    EXPECT_TRUE(tracker.Begin(kFingers, 3, 3, 0.3, event));
    EXPECT_EQ(tracker.GetActiveCount(), TouchTracker::kMaxActiveTouches);
}
