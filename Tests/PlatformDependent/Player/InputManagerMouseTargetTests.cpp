/*
 * A single touch passed through the touch layer must drive a real InputManager's mouse through
 * InputManagerMouseTarget. Button 0 must be held and newly pressed, and the position must have its
 * y flipped to a bottom-left origin. Orientation 1 and scale 1 make points and pixels equal, so
 * the touch's numbers carry straight through.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppTouch.h"
#include "PlatformDependent/Player/InputManagerMouseTarget.h"
#include "PlatformDependent/Player/ScreenScale.h"
#include "PlatformDependent/Player/TouchInput.h"
#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/ScreenManager.h"

TEST(InputManagerMouseTarget, FingerDrivesTheInputManagersMouse)
{
    InputManager input(&GetDefaultAllocator(), kCreateObjectDefault);
    InputManagerMouseTarget target(input);
    GetScreenManager().RequestOrientation(1);
    SetScreenScale(1.0F);
    InputInit();
    // The target must be set before the touch arrives; afterwards it is cleared because it points
    // at a local object.
    SetMouseInputTarget(&target);

    AppTouchEvent event;
    AppTouch touch;
    touch.identity = 1;
    touch.x = touch.previousX = 30;
    touch.y = touch.previousY = 40;
    event.changed.push_back(touch);
    event.all.push_back(touch);
    ProcessTouchEvents(event);
    // Only the per-frame update turns the queued touch into mouse state.
    UpdateTouches();

    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_FLOAT_EQ(input.GetMousePosition()[0], 30.0F);
    // With a bottom-left origin, the touch 40 points from the top lands at height − 40.
    EXPECT_FLOAT_EQ(input.GetMousePosition()[1], static_cast<float>(GetScreenManager().GetHeight()) - 40.0F);
    SetMouseInputTarget(nullptr);
}
