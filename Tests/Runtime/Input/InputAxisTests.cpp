/*
 * Tests how the input manager's axes turn key, mouse-button, joystick and mouse-movement state
 * into a smoothed value and a raw value. Each test sets device state on one InputManager and runs
 * an update, either through the fixture's Frame, UpdateAxes directly, or a lone InputAxis::Update.
 * It then reads GetValue and GetRawValue. The expected numbers follow from each axis's
 * sensitivity, gravity and dead zone, as worked out below.
 */
#include <gtest/gtest.h>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Input/InputManager.h"

namespace
{
class InputAxisTest : public testing::Test
{
protected:
    InputAxisTest() : input(&GetDefaultAllocator(), kCreateObjectDefault) {}

    // The first default axis of that name and type.
    InputAxis& Axis(const char* name, int type = InputAxis::kKeyOrMouseButton)
    {
        for (InputAxis& axis : input.GetAxes())
            if (axis.m_Name == name && axis.m_Type == type)
                return axis;
        // ADD_FAILURE does not stop the test, so the front axis is returned only to give the
        // caller a valid reference after the test has already been marked failed.
        ADD_FAILURE() << "no axis " << name;
        return input.GetAxes().front();
    }
    // One frame: key states first, then the axes, then the end-of-frame reset.
    void Frame(float deltaTime)
    {
        input.UpdateAxes(deltaTime);
        // The reset runs after the update, so per-frame input such as the mouse delta counts for
        // exactly one frame.
        input.ResetFrameInput();
    }

    InputManager input;
};
} // namespace

TEST_F(InputAxisTest, HorizontalRisesWithSensitivityFallsWithGravityAndSnaps)
{
    InputAxis& horizontal = Axis("Horizontal");
    const int right = StringToKey("right"), left = StringToKey("left");

    input.SetKeyState(right, true);
    Frame(0.02f);
    // The raw value jumps to 1 at once, while the smoothed value rises by sensitivity 3 times dt,
    // which is 0.06.
    EXPECT_FLOAT_EQ(horizontal.GetValue(), 3 * 0.02f);
    EXPECT_EQ(horizontal.GetRawValue(), 1.0f);
    // After these frames the unclamped total would be 21 × 0.06 = 1.26, so the value must stop at
    // 1.
    for (int i = 0; i < 20; ++i)
        Frame(0.02f);
    EXPECT_EQ(horizontal.GetValue(), 1.0f) << "clamped after a third of a second";
    EXPECT_EQ(horizontal.GetRawValue(), 1.0f);

    input.SetKeyState(right, false);
    // Once the key is released, the value falls by gravity 3 times dt: 1 − 0.3 = 0.7.
    Frame(0.1f);
    EXPECT_NEAR(horizontal.GetValue(), 0.7f, 1e-5);
    EXPECT_EQ(horizontal.GetRawValue(), 0.0f);

    input.SetKeyState(left, true);
    Frame(0.02f);
    EXPECT_EQ(horizontal.GetValue(), 0.0f) << "snaps to 0 on the opposite key";
    EXPECT_EQ(horizontal.GetRawValue(), -1.0f);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(horizontal.GetValue(), -0.06f);

    input.SetKeyState(right, true);
    Frame(0.02f);
    EXPECT_FLOAT_EQ(horizontal.GetValue(), -0.06f) << "both keys hold the value";
    EXPECT_EQ(horizontal.GetRawValue(), 0.0f);
}

TEST_F(InputAxisTest, WithoutSnapTheOppositeKeyAddsGravity)
{
    InputAxis axis("Test");
    axis.m_PositiveButton = StringToKey("p");
    axis.m_NegativeButton = StringToKey("n");
    axis.m_Sensitivity = 2.0f;
    axis.m_Gravity = 1.0f;
    axis.m_Value = 0.5f;
    input.SetKeyState(axis.m_NegativeButton, true);
    axis.Update(input, 0.1f);
    // Without snap, both terms apply: 0.5 drops by sensitivity 2 × 0.1 and gravity 1 × 0.1, giving
    // 0.2. The next one-second update overshoots and clamps to −1.
    EXPECT_FLOAT_EQ(axis.GetValue(), 0.5f - 0.2f - 0.1f);
    axis.Update(input, 1.0f);
    EXPECT_EQ(axis.GetValue(), -1.0f);
}

TEST_F(InputAxisTest, Fire1FollowsMouseButtonZero)
{
    input.SetKeyState(kKeyMouse0, true);
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FALSE(input.GetButton("Fire2"));
    EXPECT_FALSE(input.GetButton("NoSuchAxis"));
    Frame(0.001f);
    // A 1 ms frame is enough for this button axis to reach 1.
    EXPECT_EQ(Axis("Fire1").GetValue(), 1.0f);
    input.SetKeyState(kKeyMouse0, false);
    Frame(0.001f);
    EXPECT_EQ(Axis("Fire1").GetValue(), 0.0f);
    EXPECT_FALSE(input.GetButton("Fire1"));

    input.SetKeyState(JoystickButtonKey(0, 3), true);
    EXPECT_TRUE(input.GetButton("Jump")) << "through the second axis of that name";
}

TEST_F(InputAxisTest, JoystickVerticalIsInvertedWithADeadZone)
{
    InputAxis& vertical = Axis("Vertical", InputAxis::kJoystickAxis);
    struct Case
    {
        float position;
        float value;
    };
    // With dead zone 0.19, the rest of the range is rescaled, so 0.5 gives −(0.31 / 0.81) ≈
    // −0.383. Positions inside the zone read 0 and positions past ±1 clamp, while the raw value is
    // the inverted position without any clamping.
    const Case kCases[] = {
        {0.5f, -(0.5f - 0.19f) / (1 - 0.19f)},
        {-0.5f, (0.5f - 0.19f) / (1 - 0.19f)},
        {0.1f, 0.0f},
        {-0.18f, 0.0f},
        {2.0f, -1.0f},
        {-3.0f, 1.0f},
    };
    for (const Case& c : kCases)
    {
        input.SetJoystickPosition(0, 1, c.position);
        Frame(0.02f);
        EXPECT_FLOAT_EQ(vertical.GetValue(), c.value) << c.position;
        EXPECT_FLOAT_EQ(vertical.GetRawValue(), -c.position) << c.position;
    }
}

TEST_F(InputAxisTest, JoystickAndAxisNumbersFromDataAreCheckedBothWays)
{
    input.SetJoystickPosition(0, 0, 0.9f);
    struct Case
    {
        int joystick;
        int axis;
    };
    // These are negative, too-large and INT_MIN indices. Each must read 0 and leave the 0.9 stored
    // at joystick 0, axis 0 untouched.
    const Case kCases[] = {{-1, 0}, {0, -1}, {10, 0}, {0, 20}, {-2147483647 - 1, 0}};
    for (const Case& c : kCases)
    {
        EXPECT_EQ(input.GetJoystickPosition(c.joystick, c.axis), 0.0f);
        InputAxis axis("Stick");
        axis.m_Type = InputAxis::kJoystickAxis;
        axis.m_JoyNum = c.joystick;
        axis.m_Axis = c.axis;
        axis.m_Sensitivity = 1.0f;
        axis.Update(input, 0.02f);
        EXPECT_EQ(axis.GetValue(), 0.0f) << c.joystick << "/" << c.axis;
    }
    EXPECT_FLOAT_EQ(input.GetJoystickPosition(0, 0), 0.9f);
}

TEST_F(InputAxisTest, MouseAndWindowAxesScaleTheirMovement)
{
    input.SetMouseDelta(10.0f, -4.0f, 2.0f);
    input.UpdateAxes(0.02f);
    // Mouse X reads the delta times 0.1, so 10 becomes 1, while the raw scroll value keeps the
    // unscaled 2. Nothing moves the window, so its axis stays at 0.
    EXPECT_FLOAT_EQ(Axis("Mouse X", InputAxis::kMouseMovement).GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Axis("Mouse Y", InputAxis::kMouseMovement).GetValue(), -0.4f);
    EXPECT_FLOAT_EQ(Axis("Mouse ScrollWheel", InputAxis::kMouseMovement).GetRawValue(), 2.0f);
    EXPECT_EQ(Axis("Window Shake X", InputAxis::kWindowMovement).GetValue(), 0.0f);
    input.ResetFrameInput();
    input.UpdateAxes(0.02f);
    // The reset cleared the mouse delta, so the next update reads no movement.
    EXPECT_EQ(Axis("Mouse X", InputAxis::kMouseMovement).GetValue(), 0.0f);
}

TEST_F(InputAxisTest, DeadZoneCoveringTheWholeRangeReadsZeroNotNaN)
{
    struct Case
    {
        float dead;
        float position;
        float value;
    };
    // A dead zone of 1 at position 1 would divide 0 by 0, and it must read 0 instead. A dead zone
    // of 0.5 at 0.75 gives 0.25 / 0.5 = 0.5, and values past the zone clamp to ±1, as at position
    // 1.5.
    const Case kCases[] = {
        {1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 0.0f},  {1.0f, 1.5f, 1.0f},     {1.0f, -2.0f, -1.0f},
        {2.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f},  {0.5f, 0.75f, 0.5f}, {0.0f, -0.25f, -0.25f},
    };
    for (const Case& c : kCases)
    {
        // A fresh axis is made for each case, so no value carries over. It reads joystick 0, axis
        // 0, as set just below.
        InputAxis axis("Stick");
        axis.m_Type = InputAxis::kJoystickAxis;
        axis.m_Sensitivity = 1.0f;
        axis.m_Dead = c.dead;
        input.SetJoystickPosition(0, 0, c.position);
        axis.Update(input, 0.02f);
        EXPECT_FLOAT_EQ(axis.GetValue(), c.value) << c.dead << " at " << c.position;
    }
}
