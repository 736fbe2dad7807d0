#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "Platform/AppKit/SdlLibrary.h"
#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Tests/Support/VirtualDisplay.h"

TEST(GLESContext, HeadlessClearReadsBackAsTheClearColour)
{
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(64, 32, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_TRUE(context->IsHeadless());
    EXPECT_EQ(context->GetAPIVersion(), 1);
    EXPECT_NE(context->GetScreenFramebuffer(), 0u);

    GLESFunctions& gl = GetGLES();
    gl.ClearColor(1.0F, 0.0F, 1.0F, 1.0F);
    gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
    context->Present();

    std::vector<uint8_t> pixels;
    ASSERT_TRUE(context->ReadScreenPixels(63, 31, 1, 1, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 255, 255}));
    // The colour buffer is RGB565: a mid grey comes back quantised to 5 and 6 bits.
    gl.ClearColor(0.5F, 0.5F, 0.5F, 1.0F);
    gl.Clear(gl::COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->ReadScreenPixels(0, 0, 1, 1, pixels));
    EXPECT_NEAR(pixels[0], 128, 5);
    EXPECT_NEAR(pixels[1], 128, 3);
    EXPECT_EQ(pixels[3], 255);
    EXPECT_FALSE(context->ReadScreenPixels(60, 0, 8, 1, pixels));
}

// Headless presents keep at most two frames in flight (each waits for the one before); frames presented in a row
// still end with the last one's picture, and the context goes with a frame still in flight.
TEST(GLESContext, HeadlessPresentsInARowEndWithTheLastPictureAndTearDownWithAFrameInFlight)
{
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(32, 32, &error);
    ASSERT_NE(context, nullptr) << error;
    GLESFunctions& gl = GetGLES();
    const float colours[3][3] = {{1.0F, 0.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, {0.0F, 0.0F, 1.0F}};
    for (int frame = 0; frame < 32; ++frame)
    {
        const float* colour = colours[frame % 3];
        gl.ClearColor(colour[0], colour[1], colour[2], 1.0F);
        gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
        context->Present();
    }
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(context->ReadScreenPixels(16, 16, 1, 1, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 255, 0, 255}));
    gl.Clear(gl::COLOR_BUFFER_BIT);
    context->Present();
    context.reset();
}

TEST(GLESContext, HeadlessScreenIsRgb565WithDepth16)
{
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(16, 16, &error);
    ASSERT_NE(context, nullptr) << error;
    GLESFunctions& gl = GetGLES();
    ASSERT_NE(gl.GetRenderbufferParameterivOES, nullptr);
    GLint format = 0;
    gl.GetRenderbufferParameterivOES(gl::RENDERBUFFER_OES, gl::RENDERBUFFER_INTERNAL_FORMAT_OES, &format);
    EXPECT_EQ(static_cast<GLenum>(format), gl::RGB565_OES);
    const char* extensions = reinterpret_cast<const char*>(gl.GetString(gl::EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    EXPECT_NE(std::string(extensions).find("GL_OES_framebuffer_object"), std::string::npos);
}

TEST(GLESContext, DriverStartedOnAHelperThreadDrawsOnTheCreatingThread)
{
    GLESContext::BeginHeadless();
    // A second start before the first is taken does nothing.
    GLESContext::BeginHeadless();
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(8, 8, &error);
    ASSERT_NE(context, nullptr) << error;
    GLESFunctions& gl = GetGLES();
    gl.ClearColor(0.0F, 1.0F, 0.0F, 1.0F);
    gl.Clear(gl::COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(context->ReadScreenPixels(7, 7, 1, 1, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 255, 0, 255}));
    context.reset();

    // A start nobody takes is released; the next context starts its own driver.
    GLESContext::BeginHeadless();
    GLESContext::AbandonHeadlessStart();
    GLESContext::AbandonHeadlessStart();
    context = GLESContext::CreateHeadless(4, 4, &error);
    ASSERT_NE(context, nullptr) << error;
    gl.ClearColor(0.0F, 0.0F, 1.0F, 1.0F);
    gl.Clear(gl::COLOR_BUFFER_BIT);
    ASSERT_TRUE(context->ReadScreenPixels(0, 0, 1, 1, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(GLESContext, BadSizeIsRefusedWithAReason)
{
    std::string error;
    EXPECT_EQ(GLESContext::CreateHeadless(0, 16, &error), nullptr);
    EXPECT_NE(error.find("framebuffer size 0x16"), std::string::npos) << error;
}

namespace
{
struct Rgb
{
    int r, g, b;
};

// The surface in four quarters of its own colour (origin bottom left, as GL's): red, green below; blue, white above.
void DrawQuarters(int width, int height)
{
    GLESFunctions& gl = GetGLES();
    gl.Enable(gl::SCISSOR_TEST);
    const float kColors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        gl.Scissor((quarter % 2) * width / 2, (quarter / 2) * height / 2, width / 2, height / 2);
        gl.ClearColor(kColors[quarter][0], kColors[quarter][1], kColors[quarter][2], 1.0F);
        gl.Clear(gl::COLOR_BUFFER_BIT);
    }
    gl.Disable(gl::SCISSOR_TEST);
}

// SDL learns of a window's new size from its events, which the application's loop pumps in the player.
void PumpWindowEvents()
{
    SDL_Event event;
    while (SdlLibrary::Get().PollEvent(&event))
    {
    }
}
} // namespace

// A 40x60 portrait surface in a window on a virtual display: the window opens in the picture's upright shape, the
// picture is turned for the orientation (landscape left turns it a quarter to the left, as headless frames are),
// and a resized window shows it scaled, by a whole number when it fits, between black bars.
TEST(GLESContext, AWindowShowsTheScreenUprightAndFittedBetweenBars)
{
    VirtualDisplay display(640, 480);
    if (!display.IsRunning())
        GTEST_SKIP() << display.GetError();
    const char* previous = getenv("DISPLAY");
    const std::string previousDisplay = previous ? previous : "";
    setenv("DISPLAY", display.GetName().c_str(), 1);
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateWindowed("GLESContext test", 40, 60, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_FALSE(context->IsHeadless());
    EXPECT_NE(context->GetScreenFramebuffer(), 0u);
    DrawQuarters(40, 60);
    // The engine names its textures itself, counting from 1: the window's own texture must not be one of them.
    GLESFunctions& gl = GetGLES();
    const uint8_t texel[4 * 4 * 2] = {};
    for (GLuint name = 1; name <= 4; ++name)
    {
        gl.BindTexture(gl::TEXTURE_2D, name);
        gl.TexImage2D(gl::TEXTURE_2D, 0, gl::RGB, 4, 4, 0, gl::RGB, gl::UNSIGNED_SHORT_5_6_5, texel);
    }
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(context->ReadScreenPixels(1, 1, 1, 1, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 0, 0, 255}));

    struct Case
    {
        int orientation;
        int windowWidth, windowHeight; // 0: as the window opened
        int width, height;             // the window then
        int pictureX, pictureY, pictureWidth, pictureHeight;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const Case kCases[] = {
        {3, 0, 0, 60, 40, 0, 0, 60, 40, white, green, blue, red},
        {3, 200, 90, 200, 90, 40, 5, 120, 80, white, green, blue, red}, // twice: most of the 2.25 times that fits
        {4, 0, 0, 200, 90, 40, 5, 120, 80, red, blue, green, white},    // still landscape: the size stays
        {1, 0, 0, 40, 60, 0, 0, 40, 60, blue, white, red, green},       // turned to portrait: the portrait shape again
        {2, 50, 50, 50, 50, 8, 0, 33, 50, green, red, white, blue},     // smaller than the picture: shrunk
    };
    Window window = 0;
    for (const Case& c : kCases)
    {
        if (window && c.windowWidth)
        {
            display.Resize(window, c.windowWidth, c.windowHeight);
            PumpWindowEvents();
        }
        context->Present(c.orientation);
        EXPECT_EQ(gl.GetError(), gl::NO_ERROR) << "orientation " << c.orientation;
        GLint texture = 0;
        gl.GetIntegerv(gl::TEXTURE_BINDING_2D, &texture);
        EXPECT_EQ(texture, 4) << "the engine's binding is kept";
        for (int attempt = 0; attempt < 100 && !window; ++attempt, usleep(20000))
            window = display.FindWindow("GLESContext test");
        ASSERT_NE(window, 0u) << "the window was never shown";
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(display.GetGeometry(window, x, y, width, height));
        EXPECT_EQ(width, c.width) << "orientation " << c.orientation;
        EXPECT_EQ(height, c.height) << "orientation " << c.orientation;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(display.ReadPixels(window, rgb, width, height));
        auto at = [&](int px, int py)
        {
            const uint8_t* p = &rgb[(static_cast<size_t>(py) * width + px) * 3];
            return Rgb{p[0], p[1], p[2]};
        };
        auto expect = [&](int px, int py, Rgb want, const char* where)
        {
            Rgb got = at(px, py);
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "orientation " << c.orientation << ", " << where << " at " << px << "," << py << ": " << got.r << " "
                << got.g << " " << got.b;
        };
        const int left = c.pictureX, top = c.pictureY;
        const int right = c.pictureX + c.pictureWidth - 1, bottom = c.pictureY + c.pictureHeight - 1;
        expect(left + 1, top + 1, c.topLeft, "top left");
        expect(right - 1, top + 1, c.topRight, "top right");
        expect(left + 1, bottom - 1, c.bottomLeft, "bottom left");
        expect(right - 1, bottom - 1, c.bottomRight, "bottom right");
        const Rgb black{0, 0, 0};
        if (left > 0)
            expect(left - 1, top + 1, black, "the left bar");
        if (top > 0)
            expect(left + 1, top - 1, black, "the top bar");
        if (bottom < height - 1)
            expect(left + 1, bottom + 1, black, "the bottom bar");
    }
    context.reset();
    if (previous)
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
