/*
 * Drives window surface creation and presenting against a recording GL that logs each call with
 * its arguments. A fake 640 by 960 layer with framebuffer 7 logs its Present among those calls, so
 * their order can be checked. Without the multisample extension the sample count is forced to 0.
 * Once the player-started flag is set, the anti-aliasing provider's value decides the count, and a
 * change is rebuilt at the next present. A multisampled present resolves into the layer's
 * framebuffer, discards, then presents; the flag and provider are process-wide, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include "Platform/GLES/RecordingGLES.h"
#include "PlatformDependent/Player/SurfaceLayer.h"
#include "PlatformDependent/Player/WindowSurface.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Recorded arguments are compared as doubles, so the framebuffer targets are kept as doubles.
const double kReadFramebuffer = 0x8CA8;
const double kDrawFramebuffer = 0x8CA9;
const char* kAllExtensions = "GL_OES_framebuffer_object GL_EXT_discard_framebuffer GL_APPLE_framebuffer_multisample";

// An off-screen layer with framebuffer 7; its presents appear among the GL calls.
struct FakeLayer : SurfaceLayer
{
    bool presentWorks = true;
    int GetPixelWidth() const override { return 640; }
    int GetPixelHeight() const override { return 960; }
    unsigned int GetFramebuffer() const override { return 7; }
    bool HasDepthBuffer() const override { return true; }
    bool Present() override
    {
        RecordingGLES::Current()->Record("LayerPresent", {});
        return presentWorks;
    }
};

int gAntiAliasing = 0;
int AntiAliasing()
{
    return gAntiAliasing;
}

// Returns the index of the first recorded call of that name; a call never made gets SIZE_MAX and
// so sorts after every recorded one.
size_t IndexOf(const RecordingGLES& gl, const std::string& name)
{
    for (size_t i = 0; i < gl.Calls().size(); ++i)
        if (gl.Calls()[i].name == name)
            return i;
    return SIZE_MAX;
}

class WindowSurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetPlayerStartedFlag(false);
        SetAntiAliasingProvider(&AntiAliasing);
        gAntiAliasing = 0;
    }
    void TearDown() override
    {
        DestroyWindowSurface(m_Surface);
        SetPlayerStartedFlag(false);
        SetAntiAliasingProvider(nullptr);
    }
    bool Create(const char* extensions, uint32_t samples)
    {
        m_GL.SetExtensions(extensions);
        // The extension string is set first because creation reads it; the two numbers reappear in
        // the multisample storage calls.
        return CreateWindowSurface(m_Surface, m_Layer, 0x8D62, 0x81A5, samples);
    }
    RecordingGLES m_GL;
    FakeLayer m_Layer;
    WindowSurface m_Surface;
};
} // namespace

TEST_F(WindowSurfaceTest, WithoutTheMultisampleExtensionTheSampleCountIsForcedToZero)
{
    // The last name carries an extra X, so the multisample extension counts as absent and the
    // requested 4 samples drop to 0.
    ASSERT_TRUE(Create("GL_OES_framebuffer_object GL_EXT_discard_framebuffer GL_APPLE_framebuffer_multisampleX", 4));
    EXPECT_EQ(m_Surface.samples, 0u);
    EXPECT_FALSE(IsMultisampleSupported());
    EXPECT_TRUE(IsDiscardSupported());
    EXPECT_EQ(GetScreenFramebuffer(), 7u);
    EXPECT_EQ(m_GL.Count("RenderbufferStorageMultisampleAPPLE"), 0u);

    SetPlayerStartedFlag(true);
    gAntiAliasing = 4;
    m_GL.Clear();
    PresentSurface(m_Surface);
    EXPECT_EQ(m_GL.Count("ResolveMultisampleFramebufferAPPLE"), 0u);
    const RecordingGLES::Call* discard = m_GL.Find("DiscardFramebufferEXT");
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->args[0], 0x8D40); // the surface's framebuffer
    EXPECT_EQ(discard->args[1], 2);      // depth and stencil
    EXPECT_LT(IndexOf(m_GL, "DiscardFramebufferEXT"), IndexOf(m_GL, "LayerPresent"));
    EXPECT_EQ(m_Surface.samples, 0u); // quality anti-aliasing never applies
}

TEST_F(WindowSurfaceTest, MultisampledSurfaceResolvesDiscardsThenPresents)
{
    ASSERT_TRUE(Create(kAllExtensions, 4));
    ASSERT_EQ(m_Surface.samples, 4u);
    EXPECT_NE(m_Surface.msaaFramebuffer, 0u);
    EXPECT_EQ(GetScreenFramebuffer(), m_Surface.msaaFramebuffer);
    // Multisample storage is made with 4 samples at the layer's 640 by 960, once for each format
    // given to Create.
    EXPECT_TRUE(m_GL.Has("RenderbufferStorageMultisampleAPPLE", {0x8D41, 4, 0x8D62, 640, 960}));
    EXPECT_TRUE(m_GL.Has("RenderbufferStorageMultisampleAPPLE", {0x8D41, 4, 0x81A5, 640, 960}));

    SetPlayerStartedFlag(true);
    gAntiAliasing = 4;
    m_GL.Clear();
    PresentSurface(m_Surface);
    // The resolve reads from the multisample framebuffer and draws into the layer's framebuffer 7.
    EXPECT_TRUE(m_GL.Has("BindFramebufferOES", {kReadFramebuffer, static_cast<double>(m_Surface.msaaFramebuffer)}));
    EXPECT_TRUE(m_GL.Has("BindFramebufferOES", {kDrawFramebuffer, 7}));
    size_t resolve = IndexOf(m_GL, "ResolveMultisampleFramebufferAPPLE");
    size_t discard = IndexOf(m_GL, "DiscardFramebufferEXT");
    size_t present = IndexOf(m_GL, "LayerPresent");
    ASSERT_NE(resolve, SIZE_MAX);
    EXPECT_LT(resolve, discard);
    EXPECT_LT(discard, present);
    EXPECT_EQ(m_GL.Calls()[discard].args[0], kReadFramebuffer);
    EXPECT_EQ(m_GL.Calls()[discard].args[1], 3); // colour, depth and stencil
    EXPECT_EQ(GetScreenFramebuffer(), m_Surface.msaaFramebuffer);
}

TEST_F(WindowSurfaceTest, AntiAliasingChangeRebuildsAtTheNextPresent)
{
    struct Case
    {
        int quality;
        uint32_t samples;
        bool hasMultisampleBuffers;
    };
    // Each row gives the requested quality, the sample count it must produce and whether
    // multisample buffers exist. Quality 9 is held to 4 and -2 to 0. Quality 1 keeps 1 sample yet
    // builds no buffers, so the screen framebuffer goes back to 7.
    const Case kCases[] = {{4, 4, true}, {1, 1, false}, {0, 0, false}, {9, 4, true}, {-2, 0, false}, {2, 2, true}};
    // Created with 0 samples, so the first present in the loop is where the count of 4 gets built.
    ASSERT_TRUE(Create(kAllExtensions, 0));
    SetPlayerStartedFlag(true);
    for (const Case& c : kCases)
    {
        gAntiAliasing = c.quality;
        PresentSurface(m_Surface);
        EXPECT_EQ(m_Surface.samples, c.samples) << "quality " << c.quality;
        EXPECT_EQ(m_Surface.msaaFramebuffer != 0, c.hasMultisampleBuffers) << "quality " << c.quality;
        EXPECT_EQ(GetScreenFramebuffer(), c.hasMultisampleBuffers ? m_Surface.msaaFramebuffer : 7u);
    }
    m_GL.Clear();
    gAntiAliasing = 1;
    PresentSurface(m_Surface); // 2 -> 1: no resolve happens any more after this frame
    PresentSurface(m_Surface);
    // A single resolve means the first present still resolved the 2-sample buffers before the drop
    // to 1 took effect.
    EXPECT_EQ(m_GL.Count("ResolveMultisampleFramebufferAPPLE"), 1u);
}

TEST_F(WindowSurfaceTest, BeforeThePlayerStartsTheDefaultSampleCountHolds)
{
    gAntiAliasing = 4;
    // Before the player starts, the argument passes through unchanged; afterwards the provider's 4
    // replaces even a request of 0.
    EXPECT_EQ(GetDesiredMSAASamples(0), 0u);
    EXPECT_EQ(GetDesiredMSAASamples(2), 2u);
    SetPlayerStartedFlag(true);
    EXPECT_EQ(GetDesiredMSAASamples(0), 4u);
}

TEST_F(WindowSurfaceTest, GLErrorsAndFailedPresentsArePrintedAndTheFrameGoesOn)
{
    ASSERT_TRUE(Create("GL_OES_framebuffer_object", 0));
    m_GL.Clear();
    m_Layer.presentWorks = false;
    // Every error query now returns the same code, so the check inside the present and the
    // explicit check below both print it.
    GetGLES().GetError = [](void) -> GLenum { return 0x0506; };
    LogCapture log;
    PresentSurface(m_Surface);
    CheckGLError("Somewhere", 12);
    EXPECT_EQ(log.Console(), "OpenGLES error 0x0506 in PresentSurface:711\n"
                             "Failed to swap renderbuffer. Called from PresentSurface\n"
                             "OpenGLES error 0x0506 in Somewhere:12\n");
    // Only the framebuffer-object extension is listed, so no discard runs, yet the failing present
    // is still made once.
    EXPECT_EQ(m_GL.Count("DiscardFramebufferEXT"), 0u);
    EXPECT_EQ(m_GL.Count("LayerPresent"), 1u);
}

TEST_F(WindowSurfaceTest, IncompleteLayerFramebufferFailsCreation)
{
    // A status other than complete for the layer's framebuffer makes creation return false and log
    // a line.
    m_GL.SetFramebufferStatus(0x8CD6);
    LogCapture log;
    EXPECT_FALSE(Create(kAllExtensions, 0));
    EXPECT_TRUE(log.Contains("incomplete"));
}

TEST_F(WindowSurfaceTest, ResolveIntoARenderTargetOnlyFromAMultisampledScreen)
{
    ASSERT_TRUE(Create(kAllExtensions, 0));
    // With 0 samples there is nothing to resolve from, so the call returns false.
    EXPECT_FALSE(OxbelResolveMSAA(m_Surface, 12, 3, 0, 0, 4));
    // TearDown destroys only the surface held at the end, so this first one is destroyed here
    // before Create replaces it.
    DestroyWindowSurface(m_Surface);
    ASSERT_TRUE(Create(kAllExtensions, 4));
    // The layer's framebuffer and the multisample framebuffer are both refused as targets; the
    // separate framebuffer 12 below is accepted.
    EXPECT_FALSE(OxbelResolveMSAA(m_Surface, 7, 3, 0, 0, 4));
    EXPECT_FALSE(OxbelResolveMSAA(m_Surface, m_Surface.msaaFramebuffer, 3, 0, 0, 4));
    m_GL.Clear();
    EXPECT_TRUE(OxbelResolveMSAA(m_Surface, 12, 3, 0, 0, 4));
    // Texture 3 and renderbuffer 4 are attached to the draw framebuffer, and the texture is
    // attached before the resolve runs.
    EXPECT_TRUE(m_GL.Has("FramebufferTexture2DOES", {kDrawFramebuffer, 0x8CE0, 0x0DE1, 3, 0}));
    EXPECT_TRUE(m_GL.Has("FramebufferRenderbufferOES", {kDrawFramebuffer, 0x8D00, 0x8D41, 4}));
    EXPECT_LT(IndexOf(m_GL, "FramebufferTexture2DOES"), IndexOf(m_GL, "ResolveMultisampleFramebufferAPPLE"));
}
