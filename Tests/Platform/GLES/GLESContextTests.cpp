#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"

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

TEST(GLESContext, WindowedContextDrawsWhenADisplayExists)
{
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run to cover the window context)";
    std::string error;
    std::unique_ptr<GLESContext> context = GLESContext::CreateWindowed("GLESContext test", 64, 48, &error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_FALSE(context->IsHeadless());
    EXPECT_EQ(context->GetScreenFramebuffer(), 0u);
    EXPECT_NE(GetGLES().GenFramebuffersOES, nullptr);
    GetGLES().ClearColor(0.0F, 1.0F, 0.0F, 1.0F);
    GetGLES().Clear(gl::COLOR_BUFFER_BIT);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(context->ReadScreenPixels(1, 1, 1, 1, pixels));
    EXPECT_EQ(pixels[1], 255);
    context->Present();
}
