/*
 * Checks what device creation writes into the global GfxCaps when it runs on a RecordingGLES
 * prepared with query answers, an extension string and a framebuffer status. It also checks the
 * extension lookup, which matches whole names and keeps its result between calls. ProbeWith wraps
 * each probe: it clears the global caps, creates and destroys a device while a recorder and a log
 * capture are alive, copies the caps out and clears the global again, so no test sees another's
 * results. Extension tests call ResetGLExtensionCache before and after for the same reason.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/GLES/RecordingGLES.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLExtensionsGLES.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Creates a device on a recorder prepared by `prepare` and returns the capabilities it found.
template <class Prepare> GfxCaps ProbeWith(Prepare prepare, std::string* console = nullptr)
{
    LogCapture log;
    RecordingGLES recorder;
    prepare(recorder);
    // The device fills the global caps during creation, so they are reset first to start from
    // constructor defaults.
    GetGraphicsCaps() = GfxCaps();
    std::unique_ptr<GfxDevice> device(GfxDevice::Create());
    if (console)
        *console = log.Console();
    GfxCaps caps = GetGraphicsCaps();
    // Cleared again so later tests start from defaults.
    GetGraphicsCaps() = GfxCaps();
    return caps;
}
} // namespace

TEST(GfxCaps, ConstructorDefaults)
{
    GfxCaps caps;
    EXPECT_EQ(caps.shaderCaps, 5);
    EXPECT_EQ(caps.maxLights, 8);
    EXPECT_EQ(caps.maxTexUnits, 1);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_TRUE(caps.hasFixedFunction);
    for (int format = 0; format < kTexFormatCount; ++format)
        EXPECT_EQ(caps.supportsTextureFormat[format], format <= 12) << format;
    for (int format = 0; format < kRTFormatCount; ++format)
        EXPECT_FALSE(caps.supportsRenderTextureFormat[format]);
}

TEST(GfxCaps, TextureUnitsAreClampedToOneToEight)
{
    struct Case
    {
        int reported; // -1: the driver leaves the query unanswered
        int expected;
    };
    // Reports above 8 clamp to 8 and reports below 1 clamp to 1. An unanswered query yields 2 with
    // this recorder.
    const Case kCases[] = {{16, 8}, {0, 1}, {-5, 1}, {4, 4}, {8, 8}, {-1, 2}};
    for (const Case& c : kCases)
    {
        GfxCaps caps = ProbeWith(
            [&](RecordingGLES& gl)
            {
                if (c.reported != -1)
                    gl.SetInteger(gl::MAX_TEXTURE_UNITS, c.reported);
            });
        EXPECT_EQ(caps.maxTexUnits, c.expected) << "reported " << c.reported;
    }
}

TEST(GfxCaps, SizesDefaultTo1024WhenTheDriverIsSilent)
{
    GfxCaps caps = ProbeWith([](RecordingGLES&) {});
    // With no answers to the size queries, both sizes fall back to 1024. The render texture size
    // comes from the renderbuffer size query, not the texture one.
    EXPECT_EQ(caps.maxTextureSize, 1024);
    EXPECT_EQ(caps.maxRenderTextureSize, 1024);
    caps = ProbeWith(
        [](RecordingGLES& gl)
        {
            gl.SetInteger(gl::MAX_TEXTURE_SIZE, 2048);
            gl.SetInteger(gl::MAX_RENDERBUFFER_SIZE_OES, 512);
        });
    EXPECT_EQ(caps.maxTextureSize, 2048);
    EXPECT_EQ(caps.maxRenderTextureSize, 512);
}

TEST(GfxCaps, CompressedFormatsFollowTheirExtensions)
{
    struct Case
    {
        const char* extensions;
        bool dxt1, dxt3, dxt5, pvrtc, etc;
    };
    // The dxt1 extension enables DXT1 only, s3tc enables all three DXT formats and pvrtc the whole
    // PVRTC range. An empty string enables none.
    const Case kCases[] = {
        {"GL_EXT_texture_compression_dxt1", true, false, false, false, false},
        {"GL_EXT_texture_compression_s3tc", true, true, true, false, false},
        {"GL_IMG_texture_compression_pvrtc GL_OES_compressed_ETC1_RGB8_texture", false, false, false, true, true},
        {"", false, false, false, false, false},
    };
    for (const Case& c : kCases)
    {
        GfxCaps caps = ProbeWith([&](RecordingGLES& gl) { gl.SetExtensions(c.extensions); });
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT1], c.dxt1) << c.extensions;
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT3], c.dxt3) << c.extensions;
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatDXT5], c.dxt5) << c.extensions;
        for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
            EXPECT_EQ(caps.supportsTextureFormat[format], c.pvrtc) << c.extensions;
        EXPECT_EQ(caps.supportsTextureFormat[kTexFormatETC_RGB4], c.etc) << c.extensions;
        // Whatever the extensions, ARGB32 and indices 8 and 9 stay off and index 4 stays on.
        EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatARGB32]);
        EXPECT_FALSE(caps.supportsTextureFormat[8]);
        EXPECT_FALSE(caps.supportsTextureFormat[9]);
        EXPECT_TRUE(caps.supportsTextureFormat[4]);
    }
}

TEST(GfxCaps, TheEightProbedExtensionsSetTheirFlags)
{
    GfxCaps caps = ProbeWith(
        [](RecordingGLES& gl)
        {
            gl.SetExtensions("GL_EXT_texture_filter_anisotropic GL_EXT_texture_lod_bias GL_APPLE_texture_max_level "
                             "GL_OES_vertex_array_object");
            gl.SetInteger(gl::MAX_TEXTURE_UNITS, 2);
        });
    EXPECT_TRUE(caps.hasAnisoFilter);
    EXPECT_TRUE(caps.hasMipLevelBias);
    EXPECT_TRUE(caps.hasMipMaxLevel);
    EXPECT_TRUE(caps.hasVertexArrayObject);
    // With two texture units and these four extensions, the probe also reports shader caps 6,
    // render to texture, source/destination colour blending and npotRT 1.
    EXPECT_EQ(caps.shaderCaps, 6);
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_TRUE(caps.hasSrcDstColorBlend);
    EXPECT_EQ(caps.npotRT, 1);
    caps = ProbeWith([](RecordingGLES& gl) { gl.SetExtensions("GL_OES_framebuffer_object"); });
    EXPECT_FALSE(caps.hasAnisoFilter);
    // Without the anisotropic extension, the maximum anisotropy level is 1.
    EXPECT_EQ(caps.maxAnisoLevel, 1);
    EXPECT_FALSE(caps.hasMipLevelBias);
    EXPECT_FALSE(caps.hasMipMaxLevel);
    EXPECT_FALSE(caps.hasVertexArrayObject);
}

TEST(GfxCaps, ExtensionsAreMatchedAsWholeWords)
{
    RecordingGLES gl;
    // A name is found only as a whole space-separated token. The X-suffixed entry hides the plain
    // name, and prefixes, suffixes, the empty name and two names together all fail.
    gl.SetExtensions("GL_OES_vertex_array_objectX GL_EXT_texture_lod_bias GL_A_B");
    ResetGLExtensionCache();
    struct Case
    {
        const char* name;
        bool found;
    };
    const Case kCases[] = {{"GL_OES_vertex_array_object", false},
                           {"GL_EXT_texture_lod_bias", true},
                           {"GL_EXT_texture_lod", false},
                           {"lod_bias", false},
                           {"GL_A_B", true},
                           {"GL_A", false},
                           {"", false},
                           {"GL_EXT_texture_lod_bias GL_A_B", false}};
    for (const Case& c : kCases)
        EXPECT_EQ(IsGLExtensionSupported(c.name), c.found) << '"' << c.name << '"';
    // Queried once and kept.
    EXPECT_EQ(gl.Count("GetString"), 1u);
    ResetGLExtensionCache();
}

TEST(GfxCaps, TheDeviceDescribesItselfAsBefore)
{
    EXPECT_STREQ(GfxCaps().vendorString, "");
    GfxCaps caps = ProbeWith([](RecordingGLES&) {});
    // A probe sets these fixed identification strings and leaves the driver library string empty.
    EXPECT_STREQ(caps.rendererString, "OpenGLES");
    EXPECT_STREQ(caps.vendorString, "POWERVR");
    EXPECT_STREQ(caps.fixedVersionString, "MBXlite");
    EXPECT_STREQ(caps.driverLibraryString, "");
}

TEST(GfxCaps, ANameThatStartsAnotherIsStillFoundAndAMissingStringIsAskedAgain)
{
    RecordingGLES gl;
    gl.SetExtensions(nullptr);
    ResetGLExtensionCache();
    // With no extension string every lookup fails and nothing is kept, so the next lookup asks GL
    // again. That makes the two GetString calls counted below.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_a"));
    gl.SetExtensions("GL_OES_a GL_OES_ab");
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_ab"));
    // GL_OES_a is matched even though GL_OES_ab, which starts with it, is also listed. GL_OES, a
    // prefix of both, is not.
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_a"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES"));
    EXPECT_EQ(gl.Count("GetString"), 2u);
    ResetGLExtensionCache();
}

TEST(GfxCaps, MissingExtensionStringPrintsTheFailureAndFindsNothing)
{
    std::string console;
    GfxCaps caps = ProbeWith([](RecordingGLES& gl) { gl.SetExtensions(nullptr); }, &console);
    // A null extension string is reported on the console during creation, alongside the device
    // creation message.
    EXPECT_NE(console.find("glGetString(GL_EXTENSIONS) - failure\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Creating OpenGLES1.x graphics device\n"), std::string::npos) << console;
    EXPECT_FALSE(caps.hasAnisoFilter);
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatDXT1]);
    ResetGLExtensionCache();
    // After a reset the lookup still finds nothing.
    EXPECT_FALSE(IsGLExtensionSupported("GL_EXT_texture_lod_bias"));
}

TEST(GfxCaps, RenderTextureProbeKeepsBindingsAndReadsStatus)
{
    for (bool complete : {true, false})
    {
        GfxCaps caps = ProbeWith(
            [&](RecordingGLES& gl)
            {
                gl.SetInteger(gl::FRAMEBUFFER_BINDING_OES, 5);
                gl.SetInteger(gl::RENDERBUFFER_BINDING_OES, 7);
                gl.SetFramebufferStatus(complete ? gl::FRAMEBUFFER_COMPLETE_OES : 0);
            });
        // ARGB32 and depth render textures are supported whatever the status, and indices 2 and 3
        // never are. RGB565, ARGB4444 and ARGB1555 follow whether the probe framebuffer reports
        // complete.
        EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatARGB32]);
        EXPECT_TRUE(caps.supportsRenderTextureFormat[kRTFormatDepth]);
        EXPECT_FALSE(caps.supportsRenderTextureFormat[2]);
        EXPECT_FALSE(caps.supportsRenderTextureFormat[3]);
        for (int format : {kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555})
            EXPECT_EQ(caps.supportsRenderTextureFormat[format], complete) << format;
    }
    // The bindings in force before the probe are bound again at its end.
    RecordingGLES gl;
    gl.SetInteger(gl::FRAMEBUFFER_BINDING_OES, 5);
    gl.SetInteger(gl::RENDERBUFFER_BINDING_OES, 7);
    // The device is created here without ProbeWith so the recorder can be inspected after
    // creation.
    GetGraphicsCaps() = GfxCaps();
    std::unique_ptr<GfxDevice> device(GfxDevice::Create());
    ASSERT_NE(gl.Find("BindFramebufferOES"), nullptr);
    EXPECT_EQ(gl.Find("BindFramebufferOES")->args[1], 5);
    EXPECT_EQ(gl.Find("BindRenderbufferOES")->args[1], 7);
    // One framebuffer and one renderbuffer are deleted. The status is checked three times, once
    // for each format whose support follows the status.
    EXPECT_EQ(gl.Count("DeleteFramebuffersOES"), 1u);
    EXPECT_EQ(gl.Count("DeleteRenderbuffersOES"), 1u);
    EXPECT_EQ(gl.Count("CheckFramebufferStatusOES"), 3u);
    GetGraphicsCaps() = GfxCaps();
}
