/*
 * A headless start-up with a 160 x 240 point screen at scale 2 must give a graphics device, a main
 * window, and a screen manager sized in pixels. It must also install device hooks that present
 * frames and report the screen manager's orientation. The test then undoes that shared state.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/Application.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/GLView.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

TEST(CreateScreenAndGfxDevice, HeadlessStartUpGivesTheScreenItsSizeAndTheDeviceItsHooks)
{
    Application::Shared().Start(nullptr, true);
    AppScreen::Main().SetBounds(160, 240);
    AppScreen::Main().SetScale(2.0F);
    GfxDevice* device = CreateScreenAndGfxDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(GetMainWindow(), nullptr);
    ScreenManagerIPhone& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
    // The sizes are in pixels, not points: 240 points × 2 = 480 on the long side and 160 × 2 = 320
    // on the short side.
    EXPECT_EQ(screen.GetLongSide(), 480);
    EXPECT_EQ(screen.GetShortSide(), 320);
    EXPECT_EQ(GetGfxDeviceHooks().presentFrame, &PresentFrameToScreen);
    ASSERT_NE(GetGfxDeviceHooks().getScreenOrientation, nullptr);
    EXPECT_EQ(GetGfxDeviceHooks().getScreenOrientation(), screen.GetScreenOrientation());
    delete device;
    // Hooks, main window, GL view and screen bounds are global, so they are put back to 320 x 480
    // for later tests.
    GetGfxDeviceHooks() = GfxDeviceHooks();
    SetMainWindow(nullptr);
    DestroyGLView();
    AppScreen::Main().SetBounds(320, 480);
}
