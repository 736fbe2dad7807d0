#include <gtest/gtest.h>

#include "Platform/AppKit/WindowFit.h"

TEST(WindowFit, ThePictureIsUprightAsLargeAsFitsByWholeNumbersWhereThatFillsMostOfItAndCentredBetweenBars)
{
    struct Case
    {
        int orientation, windowWidth, windowHeight;
        int x, y, width, height;
        bool isWholeScale;
    };
    // A 640x960 portrait surface.
    const Case kCases[] = {
        {1, 640, 960, 0, 0, 640, 960, true},        // pixel for pixel
        {3, 960, 640, 0, 0, 960, 640, true},        // landscape: the picture is turned
        {4, 2000, 1300, 40, 10, 1920, 1280, true},  // twice as large, bars around
        {3, 1919, 1280, 0, 0, 1919, 1279, false},   // just short of twice: filtered, not once
        {3, 1920, 1080, 150, 0, 1620, 1080, false}, // a full-screen display: 1.69 times, not once
        {3, 2560, 1440, 320, 80, 1920, 1280, true}, // 2.25 times fits: twice is most of it
        {3, 1100, 700, 70, 30, 960, 640, true},     // a little larger than the picture: once
        {1, 1920, 1080, 640, 60, 640, 960, true},   // portrait on a landscape display: once is most of it
        {3, 1280, 1000, 0, 73, 1280, 853, false},   // a third larger
        {4, 480, 480, 0, 80, 480, 320, false},      // smaller than the picture: shrunk to fit
        {2, 1, 1, 0, 0, 1, 1, false},               // the smallest window
        {2, 100, 1, 49, 0, 1, 1, false},            // a line: one pixel still shows
        {1, 0, 100, 0, 0, 0, 0, false},             // no window at all
        {1, -5, -5, 0, 0, 0, 0, false},
    };
    for (const Case& c : kCases)
    {
        WindowFit fit = WindowFit::Make(640, 960, c.orientation, c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " in " << c.windowWidth << "x"
                                        << c.windowHeight);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
        if (fit.HasPicture())
        {
            EXPECT_EQ(fit.x, c.x);
            EXPECT_EQ(fit.y, c.y);
        }
        EXPECT_EQ(fit.isWholeScale, c.isWholeScale);
        float x = 0.0F, y = 0.0F;
        EXPECT_EQ(fit.WindowToSurface(fit.x + fit.width / 2.0F, fit.y + fit.height / 2.0F, false, x, y),
                  fit.HasPicture());
    }
}

// What the game sees of a window position: the surface position the pointer maps to, converted to the screen the
// way the engine converts a touch (origin bottom left, in the orientation's width and height). It must be the
// position in the upright picture under the pointer, in every orientation, at every scale.
TEST(WindowFit, AWindowPositionReachesTheGameAsThePointOfThePictureUnderIt)
{
    const int surfaceWidth = 640, surfaceHeight = 960;
    for (int orientation = 1; orientation <= 4; ++orientation)
        for (auto [windowWidth, windowHeight] : {std::pair{960, 960}, std::pair{2000, 2000}, std::pair{500, 700}})
        {
            WindowFit fit = WindowFit::Make(surfaceWidth, surfaceHeight, orientation, windowWidth, windowHeight);
            int W = 0, H = 0;
            WindowFit::GetUprightSize(surfaceWidth, surfaceHeight, orientation, W, H);
            // Rounded to whole pixels, the picture's two sides may be scaled a little differently.
            const float scaleX = static_cast<float>(fit.width) / static_cast<float>(W);
            const float scaleY = static_cast<float>(fit.height) / static_cast<float>(H);
            for (float a : {0.0F, 0.25F, 0.5F, 0.999F})
                for (float b : {0.0F, 0.3F, 0.999F})
                {
                    float windowX = fit.x + a * fit.width, windowY = fit.y + b * fit.height;
                    float x = 0.0F, y = 0.0F;
                    ASSERT_TRUE(fit.WindowToSurface(windowX, windowY, false, x, y));
                    float screenX = 0.0F, screenY = 0.0F;
                    switch (orientation)
                    {
                    case 1:
                        screenX = x, screenY = H - y;
                        break;
                    case 2:
                        screenX = W - x, screenY = y;
                        break;
                    case 3:
                        screenX = y, screenY = x;
                        break;
                    default:
                        screenX = W - y, screenY = H - x;
                    }
                    SCOPED_TRACE(testing::Message() << "orientation " << orientation << " window " << windowWidth << "x"
                                                    << windowHeight << " at " << a << "," << b);
                    EXPECT_NEAR(screenX, (windowX - fit.x) / scaleX, 0.01F);
                    EXPECT_NEAR(screenY, H - (windowY - fit.y) / scaleY, 0.01F);
                }
        }
}

TEST(WindowFit, PositionsOnTheBarsMissUnlessClampedToThePicturesEdge)
{
    // A 640x960 surface turned landscape in a 1000x1000 window: the picture is 960x640 at (20, 180).
    WindowFit fit = WindowFit::Make(640, 960, 3, 1000, 1000);
    float x = -1.0F, y = -1.0F;
    for (auto [windowX, windowY] :
         {std::pair{10.0F, 500.0F}, std::pair{500.0F, 179.9F}, std::pair{980.0F, 500.0F}, std::pair{500.0F, 820.0F}})
        EXPECT_FALSE(fit.WindowToSurface(windowX, windowY, false, x, y)) << windowX << "," << windowY;
    // Clamped, a position left of the picture lands on its left edge, which is the surface's top edge in landscape
    // left; one below it on its bottom edge, the surface's left edge.
    ASSERT_TRUE(fit.WindowToSurface(-300.0F, 500.0F, true, x, y));
    EXPECT_NEAR(y, 0.0F, 0.01F);
    ASSERT_TRUE(fit.WindowToSurface(500.0F, 5000.0F, true, x, y));
    EXPECT_NEAR(x, 0.0F, 0.01F);
    EXPECT_FALSE(WindowFit::Make(640, 960, 3, 0, 0).WindowToSurface(0.0F, 0.0F, true, x, y));
}
