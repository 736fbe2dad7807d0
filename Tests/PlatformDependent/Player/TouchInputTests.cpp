/*
 * Tests the touch layer. ProcessTouchEvents takes platform touch callbacks as they arrive.
 * UpdateTouches, once per frame, turns them into Touch records in pixels with a bottom-left
 * origin, sets mouse keys and sends GUI events to the installed targets, and ages finished touches
 * out over later frames. FakeInput stands in for the input manager with per-frame down and up
 * bits. The fixture sets a 640 x 960 pixel screen, orientation 1 and scale 2, and Send builds a
 * callback while remembering each finger's last position. Further tests cover orientation mapping,
 * the sixteen-touch limit, stale touches, acceleration samples and device orientation
 * notifications.
 */
#include <bitset>
#include <gtest/gtest.h>
#include <map>

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppTouch.h"
#include "PlatformDependent/Player/InputTargets.h"
#include "PlatformDependent/Player/ScreenScale.h"
#include "PlatformDependent/Player/TouchInput.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The input manager's side: key bits with per-frame down and up bits, and the mouse fields.
struct FakeInput : MouseInputTarget, GUIEventTarget
{
    // Wide enough for the mouse keys 323 to 325 that the tests read.
    std::bitset<530> current, down, up;
    float position[2] = {0, 0};
    float delta[3] = {0, 0, 0};
    std::vector<InputEvent> events;

    void SetKeyState(int key, bool isDown) override
    {
        // Down and up are set only on a change, so repeating the same state sets no bit again.
        if (isDown && !current[key])
            down[key] = true;
        if (!isDown && current[key])
            up[key] = true;
        current[key] = isDown;
    }
    // A key pressed and released within one frame still reads as held until EndFrame.
    bool GetKey(int key) const override { return current[key] || down[key]; }
    void SetMousePosition(float x, float y) override
    {
        position[0] = x;
        position[1] = y;
    }
    void GetMousePosition(float& x, float& y) const override
    {
        x = position[0];
        y = position[1];
    }
    void SetMouseDelta(float x, float y, float w) override
    {
        delta[0] = x;
        delta[1] = y;
        delta[2] = w;
    }
    void GetMouseDelta(float& x, float& y, float& w) const override
    {
        x = delta[0];
        y = delta[1];
        w = delta[2];
    }
    // Kept in order so tests can look at the last event, or at the only one.
    void QueueEvent(const InputEvent& event) override { events.push_back(event); }
    // What the player loop does at the end of a frame.
    void EndFrame()
    {
        down.reset();
        up.reset();
        delta[0] = delta[1] = delta[2] = 0;
    }
};

class TouchInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // 640 x 960 pixels at scale 2 is 320 x 480 points, which the expected values below rely
        // on.
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetScreenSize(640, 960);
        GetScreenManager().RequestOrientation(1);
        SetScreenScale(2.0F);
        InputInit();
        SetMouseInputTarget(&m_Input);
        SetGUIEventTarget(&m_Input);
    }
    void TearDown() override
    {
        SetMouseInputTarget(nullptr);
        SetGUIEventTarget(nullptr);
        SetScreenScale(1.0F);
        // Orientation is global screen state, so it is set back to 1 for later tests.
        GetScreenManager().RequestOrientation(1);
    }

    // One platform callback for finger `id` (identity id + 100) with the other fingers down as stationary.
    void Send(int id, int phase, float x, float y, double time, std::vector<int> others = {}, int taps = 1)
    {
        AppTouchEvent event;
        AppTouch touch;
        touch.identity = static_cast<uintptr_t>(id + 100);
        touch.phase = phase;
        // A began touch reports itself as its previous position; later phases report the finger's
        // last sent position.
        auto& last = m_Last[id];
        touch.previousX = phase == kAppTouchBegan ? x : last.first;
        touch.previousY = phase == kAppTouchBegan ? y : last.second;
        touch.x = x;
        touch.y = y;
        touch.timestamp = time;
        touch.tapCount = taps;
        last = {x, y};
        event.changed.push_back(touch);
        event.all.push_back(touch);
        // Other fingers appear only in the full list, as stationary and without positions; a
        // finger left out of that list counts as vanished.
        for (int other : others)
        {
            AppTouch still;
            still.identity = static_cast<uintptr_t>(other + 100);
            still.phase = kAppTouchStationary;
            event.all.push_back(still);
        }
        ProcessTouchEvents(event);
    }
    void Frame()
    {
        // The per-frame bits are cleared before the update, so after Frame they show only what
        // this update did.
        m_Input.EndFrame();
        UpdateTouches();
    }
    Touch Only()
    {
        Touch touch;
        // Also fails the test if there are zero touches or more than one.
        EXPECT_EQ(GetTouchCount(), 1u);
        EXPECT_TRUE(GetTouch(0, touch));
        return touch;
    }

    FakeInput m_Input;
    std::map<int, std::pair<float, float>> m_Last;
};
} // namespace

TEST_F(TouchInputTest, TapBetweenTwoFramesShowsBeganThenEndedThenNothing)
{
    Send(1, kAppTouchBegan, 10, 20, 1.0);
    Send(1, kAppTouchEnded, 10, 20, 1.05);
    Frame();
    // Both callbacks came before one update, yet the phases are spread out: began in the first
    // frame, ended in the next, gone in the third.
    Touch touch = Only();
    EXPECT_EQ(touch.phase, kTouchBegan);
    EXPECT_FLOAT_EQ(touch.positionX, 20.0F);          // 10 points at scale 2
    EXPECT_FLOAT_EQ(touch.positionY, 960.0F - 40.0F); // origin bottom left, 320 x 480 points portrait
    Frame();
    touch = Only();
    EXPECT_EQ(touch.phase, kTouchEnded);
    // The finger id is the slot index (0), not the platform identity 101.
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_FLOAT_EQ(touch.deltaPositionX, 0.0F);
    EXPECT_FLOAT_EQ(touch.deltaPositionY, 0.0F);
    Frame();
    EXPECT_EQ(GetTouchCount(), 0u);
}

TEST_F(TouchInputTest, MovedWinsOverStationaryWithinOneFrame)
{
    struct Case
    {
        int first, second;
    };
    const Case kCases[] = {{kAppTouchStationary, kAppTouchMoved}, {kAppTouchMoved, kAppTouchStationary}};
    for (const Case& c : kCases)
    {
        // Resets the touch state so each case starts with no fingers.
        InputInit();
        Send(1, kAppTouchBegan, 10, 10, 1.0);
        Frame();
        Send(1, c.first, 10, 10, 1.1);
        Send(1, c.second, 10, 15, 1.2);
        Frame();
        Touch touch = Only();
        EXPECT_EQ(touch.phase, kTouchMoved) << c.first << " then " << c.second;
        EXPECT_FLOAT_EQ(touch.deltaPositionY, -10.0F); // 5 points down is 10 pixels lower
        // The delta time is measured from the previous frame's sample: 1.2 − 1.0 = 0.2, not 1.2 −
        // 1.1.
        EXPECT_NEAR(touch.deltaTime, 0.2F, 1e-4F);
        Send(1, kAppTouchEnded, 10, 15, 1.3);
        Frame();
    }
}

TEST_F(TouchInputTest, TouchWithoutEventsIsStationaryAndKeepsTapCountAndDeltaTime)
{
    Send(1, kAppTouchBegan, 10, 10, 1.0, {}, 2);
    Frame();
    Send(1, kAppTouchMoved, 12, 10, 1.25, {}, 2);
    Frame();
    Frame();
    Touch touch = Only();
    // With no callback this frame the touch becomes stationary with zero movement, but the tap
    // count 2 and the delta time 1.25 − 1.0 = 0.25 are kept.
    EXPECT_EQ(touch.phase, kTouchStationary);
    EXPECT_FLOAT_EQ(touch.deltaPositionX, 0.0F);
    EXPECT_EQ(touch.tapCount, 2);
    EXPECT_NEAR(touch.deltaTime, 0.25F, 1e-4F);
}

TEST_F(TouchInputTest, WindowPointsFollowTheScreenOrientation)
{
    struct Case
    {
        int orientation;
        float x, y;
    };
    // The window point (10, 20) at scale 2; the screen is 640 x 960 pixels in portrait, 960 x 640 in landscape.
    const Case kCases[] = {{1, 20, 960 - 40}, {2, 640 - 20, 40}, {3, 40, 20}, {4, 960 - 40, 640 - 20}};
    for (const Case& c : kCases)
    {
        GetScreenManager().RequestOrientation(c.orientation);
        float x = 0, y = 0;
        ViewPointToScreenPoint(10 * 2.0F, 20 * 2.0F, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << "orientation " << c.orientation;
        EXPECT_FLOAT_EQ(y, c.y) << "orientation " << c.orientation;
    }
}

TEST_F(TouchInputTest, OneFingerHoldsMouseButtonZeroAndLiftingReleasesIt)
{
    Send(1, kAppTouchBegan, 10, 10, 1.0);
    Frame();
    // One finger newly presses key 323 and leaves 324 and 325 up.
    EXPECT_TRUE(m_Input.down[323]);
    EXPECT_TRUE(m_Input.current[323]);
    EXPECT_FALSE(m_Input.current[324]);
    EXPECT_FALSE(m_Input.current[325]);
    ASSERT_FALSE(m_Input.events.empty());
    // Pressing queues an event of type 0 for button 0.
    EXPECT_EQ(m_Input.events.back().type, 0);
    EXPECT_EQ(m_Input.events.back().button, 0);
    m_Input.events.clear();

    Send(1, kAppTouchEnded, 10, 10, 1.5);
    Frame();
    EXPECT_TRUE(m_Input.up[323]);
    EXPECT_FALSE(m_Input.current[323]);
    ASSERT_EQ(m_Input.events.size(), 1u);
    // Lifting queues a single event of type 1 for button 0.
    EXPECT_EQ(m_Input.events[0].type, 1);
    EXPECT_EQ(m_Input.events[0].button, 0);
    // The event's y is flipped back against the 960-pixel height, unlike the mouse position's
    // bottom-left y.
    EXPECT_FLOAT_EQ(m_Input.events[0].mousePositionY, 960.0F - m_Input.position[1]);
}

TEST_F(TouchInputTest, TwoFingersPutTheMouseAtTheirAverageAndDragOnlyWhenItMoves)
{
    Send(1, kAppTouchBegan, 10, 10, 1.0);
    Send(2, kAppTouchBegan, 30, 50, 1.0, {1});
    Frame();
    // The average of (20, 20) and (60, 100) pixels is (40, 60), and y becomes 960 − 60.
    EXPECT_FLOAT_EQ(m_Input.position[0], 40.0F);
    EXPECT_FLOAT_EQ(m_Input.position[1], 960.0F - 60.0F);
    EXPECT_TRUE(m_Input.current[323]);
    // Two fingers hold both 323 and 324.
    EXPECT_TRUE(m_Input.current[324]);
    m_Input.events.clear();

    Frame(); // no movement: no move event
    EXPECT_TRUE(m_Input.events.empty());

    Send(2, kAppTouchMoved, 30.0001F, 50, 1.2, {1}); // moves the average by far less than 0.001 pixel
    Frame();
    EXPECT_TRUE(m_Input.events.empty());

    Send(2, kAppTouchMoved, 34, 50, 1.3, {1});
    Frame();
    ASSERT_EQ(m_Input.events.size(), 1u);
    // A real move of the average queues a type-3 drag event for button 1.
    EXPECT_EQ(m_Input.events[0].type, 3);
    EXPECT_EQ(m_Input.events[0].button, 1);
    // Finger 2 moved 4 points, which is 8 pixels; split over two fingers, the average moves 4.
    EXPECT_NEAR(m_Input.delta[0], 4.0F, 1e-3F);
}

TEST_F(TouchInputTest, SeventeenthTouchIsIgnoredSilently)
{
    std::vector<int> down;
    for (int id = 0; id < 17; ++id)
    {
        Send(id, kAppTouchBegan, 10.0F + id, 10, 1.0, down);
        down.push_back(id);
    }
    LogCapture log;
    Frame();
    // Only 16 slots exist; the 17th begin is dropped.
    EXPECT_EQ(GetTouchCount(), 16u);
    Touch touch;
    EXPECT_TRUE(GetTouch(15, touch));
    EXPECT_EQ(touch.fingerId, 15);
    // Slot 15 holds the finger sent at 10 + 15 = 25 points, which is 50 pixels.
    EXPECT_FLOAT_EQ(touch.positionX, 2 * 25.0F);
    EXPECT_FALSE(GetTouch(16, touch));
    // Dropping the extra touch logs nothing.
    EXPECT_EQ(log.Count(), 0u);
    // With many fingers down, key 325 is held.
    EXPECT_TRUE(m_Input.current[325]);
}

TEST_F(TouchInputTest, VanishedTouchIsCancelledAsStaleOnce)
{
    Send(1, kAppTouchBegan, 10, 10, 1.0);
    Frame();
    LogCapture log;
    Send(2, kAppTouchBegan, 50, 50, 1.1); // the event no longer lists finger 1
    Send(2, kAppTouchMoved, 55, 50, 1.2);
    // One error is logged even though two callbacks followed without finger 1.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Stale touch detected!");
    EXPECT_EQ(log.Entries()[0].logType, kLogTypeError);
    // The cancelled slot is freed by the next event and never reused for the vanished touch.
    Frame();
    // The cancelled touch is no longer counted; only finger 2 is active.
    EXPECT_EQ(CountActiveTouches(), 1u);
    Touch touch = Only();
    // Finger 2 took slot 1 because slot 0 was still occupied when it began; it sits at 55 points,
    // which is 110 pixels.
    EXPECT_EQ(touch.fingerId, 1);
    EXPECT_FLOAT_EQ(touch.positionX, 110.0F);
    // With one active touch, the two-finger key 324 is not held.
    EXPECT_FALSE(m_Input.current[324]);
}

TEST_F(TouchInputTest, FirstSampleOfAFrameStartsTheListAndTheVeryFirstHasNoDeltaTime)
{
    ProcessAccelerationEvent(0.1F, 0.2F, -1.0F, 5.0);
    ProcessAccelerationEvent(0.1F, 0.3F, -1.0F, 5.016);
    ASSERT_EQ(GetAccelerationEvents().size(), 2u);
    // The first sample ever has nothing to measure against, so its delta time is 0; the second has
    // 5.016 − 5.0 = 0.016.
    EXPECT_FLOAT_EQ(GetAccelerationEvents()[0].deltaTime, 0.0F);
    EXPECT_NEAR(GetAccelerationEvents()[1].deltaTime, 0.016F, 1e-5F);
    Frame();
    ProcessAccelerationEvent(0.0F, 0.0F, -1.0F, 5.032);
    ASSERT_EQ(GetAccelerationEvents().size(), 1u);
    // After a frame the list restarts with the new sample. Its delta time is still measured from
    // the last sample before the frame: 5.032 − 5.016.
    EXPECT_NEAR(GetAccelerationEvents()[0].deltaTime, 0.016F, 1e-5F);
    float x, y, z;
    // Returns the most recent sample's values.
    GetAcceleration(x, y, z);
    EXPECT_FLOAT_EQ(z, -1.0F);
}

TEST_F(TouchInputTest, DeviceOrientationStartsNotificationsWhenAsked)
{
    AppDevice::Current().SetOrientation(4);
    StopDeviceOrientationNotifications();
    // Asking for the orientation turns notifications on again, even right after they were stopped.
    EXPECT_EQ(GetDeviceOrientation(), 4);
    EXPECT_TRUE(AppDevice::Current().IsGeneratingOrientationNotifications());
    // Shutting input down turns the notifications off.
    InputShutdown();
    EXPECT_FALSE(AppDevice::Current().IsGeneratingOrientationNotifications());
}
