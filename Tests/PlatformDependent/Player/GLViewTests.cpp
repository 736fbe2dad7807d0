/*
 * Creating the headless window and GLES context must size the drawable from the screen's point
 * bounds and scale, as chosen by the target-resolution provider. A frame cleared to red and
 * presented must then be readable as a screenshot. The test installs a provider backed by a
 * file-local value and runs one case per target resolution. It destroys the view after each case,
 * so every creation starts from nothing.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/GLES/GLESFunctions.h"
#include "PlatformDependent/Player/GLView.h"
#include "PlatformDependent/Player/ScreenScale.h"
#include "PlatformDependent/Player/WindowSurface.h"

namespace
{
// Returned by the provider below; each case sets it before the view is created.
int gTargetResolution = 0;
int TargetResolution()
{
    return gTargetResolution;
}
} // namespace

TEST(GLView, HeadlessViewHasTheScreensPixelSizeAndPresentsWhatWasDrawn)
{
    Application::Shared().Start(nullptr, true);
    AppScreen::Main().SetBounds(32, 48);
    AppScreen::Main().SetScale(2.0F);
    SetTargetResolutionProvider(&TargetResolution);
    struct Case
    {
        int targetResolution;
        int width, height;
        float scale;
    };
    // Resolution 1 gives the bounds as pixels at scale 1 (32 x 48); 0 and 2 give 32 × 2 by 48 × 2
    // = 64 x 96 at scale 2.
    const Case kCases[] = {{0, 64, 96, 2.0F}, {1, 32, 48, 1.0F}, {2, 64, 96, 2.0F}};
    for (const Case& c : kCases)
    {
        gTargetResolution = c.targetResolution;
        AppWindow* window = nullptr;
        int width = 0, height = 0, api = 0;
        ASSERT_TRUE(CreateWindowAndContext(window, width, height, api)) << c.targetResolution;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(api, 1);
        EXPECT_FLOAT_EQ(GetScreenScale(), c.scale);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsKeyWindow());
        EXPECT_EQ(GetWindowSurface()->samples, 0u);

        GLESFunctions& gl = GetGLES();
        // Drawing goes into the screen's framebuffer, which PresentFrameToScreen then shows and
        // SnapshotForScreenshot reads.
        gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, GetScreenFramebuffer());
        gl.ClearColor(1.0F, 0.0F, 0.0F, 1.0F);
        gl.Clear(gl::COLOR_BUFFER_BIT);
        PresentFrameToScreen();
        std::vector<uint8_t> rgba;
        int shotWidth = 0, shotHeight = 0;
        ASSERT_TRUE(SnapshotForScreenshot(rgba, shotWidth, shotHeight));
        // Four bytes per pixel, e.g. 64 × 96 × 4 = 24576 bytes for scale 2.
        ASSERT_EQ(rgba.size(), static_cast<size_t>(c.width * c.height * 4));
        // The first pixel must be the clear colour: red near 255, green near 0.
        EXPECT_GT(rgba[0], 240);
        EXPECT_LT(rgba[1], 10);
        DestroyGLView();
    }
    // Provider, scale and bounds are global, so they are reset for later tests.
    SetTargetResolutionProvider(nullptr);
    SetScreenScale(1.0F);
    AppScreen::Main().SetBounds(320, 480);
}
