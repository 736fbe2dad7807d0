/*
 * Fills the graphics caps for the OpenGL ES 1 device before the device is created: fixed
 * description strings and limits, values queried from GL, and features tied to extension names.
 * Render-texture formats are found by attaching each candidate to a throwaway framebuffer.
 * Vertex-array objects are checked by creating and binding one, so a listed extension alone is not
 * enough. GfxDevice::Create runs this probe, then resets the render surfaces and constructs the
 * device.
 */
#include <algorithm>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLExtensionsGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Tries each candidate colour format as an 8x8 texture attachment with a 16-bit depth buffer and keeps those the
// framebuffer accepts. Leaves the framebuffer and render-buffer bindings as they were.
void ProbeRenderTextureFormats(GfxCaps& caps)
{
    GLESFunctions& gl = GetGLES();
    // Without the framebuffer entry points, the candidate formats keep whatever values the caps
    // already held.
    if (!gl.GenFramebuffersOES || !gl.CheckFramebufferStatusOES || !gl.FramebufferTexture2DOES)
        return;
    GLint previousFramebuffer = 0, previousRenderbuffer = 0;
    gl.GetIntegerv(gl::FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    gl.GetIntegerv(gl::RENDERBUFFER_BINDING_OES, &previousRenderbuffer);
    GLuint framebuffer = 0, depth = 0, texture = 0;
    gl.GenFramebuffersOES(1, &framebuffer);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, framebuffer);
    gl.GenRenderbuffersOES(1, &depth);
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, depth);
    // One 8x8 16-bit depth buffer serves every candidate; only the colour attachment changes.
    gl.RenderbufferStorageOES(gl::RENDERBUFFER_OES, gl::DEPTH_COMPONENT16_OES, 8, 8);
    gl.GenTextures(1, &texture);

    struct Candidate
    {
        int format;
        GLenum glFormat;
        GLenum type;
    };
    const Candidate candidates[] = {{kRTFormatRGB565, gl::RGB, gl::UNSIGNED_SHORT_5_6_5},
                                    {kRTFormatARGB4444, gl::RGBA, gl::UNSIGNED_SHORT_4_4_4_4},
                                    {kRTFormatARGB1555, gl::RGBA, gl::UNSIGNED_SHORT_5_5_5_1}};
    for (const Candidate& candidate : candidates)
    {
        gl.Enable(gl::TEXTURE_2D);
        gl.BindTexture(gl::TEXTURE_2D, texture);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<GLint>(gl::NEAREST));
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<GLint>(gl::NEAREST));
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<GLint>(gl::CLAMP_TO_EDGE));
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<GLint>(gl::CLAMP_TO_EDGE));
        // The same texture name is reused for each candidate, with level 0 re-specified in the
        // next format.
        gl.TexImage2D(gl::TEXTURE_2D, 0, static_cast<GLint>(candidate.glFormat), 8, 8, 0, candidate.glFormat,
                      candidate.type, nullptr);
        gl.FramebufferTexture2DOES(gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES, depth);
        // A format counts as supported only if the framebuffer reports complete with that texture
        // attached.
        caps.supportsRenderTextureFormat[candidate.format] =
            gl.CheckFramebufferStatusOES(gl::FRAMEBUFFER_OES) == gl::FRAMEBUFFER_COMPLETE_OES;
        gl.BindTexture(gl::TEXTURE_2D, 0);
    }

    // Attachments are detached and the earlier bindings restored before the objects are deleted.
    // GL_TEXTURE_2D is left disabled, whatever its earlier state.
    gl.FramebufferTexture2DOES(gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES, 0);
    gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    gl.DeleteFramebuffersOES(1, &framebuffer);
    gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, static_cast<GLuint>(previousRenderbuffer));
    gl.DeleteRenderbuffersOES(1, &depth);
    gl.DeleteTextures(1, &texture);
    gl.Disable(gl::TEXTURE_2D);
}

void ClearGLErrors(GLESFunctions& gl)
{
    // Reads at most 16 errors, so a driver that keeps returning one cannot hang the loop.
    // Afterwards GetError reports only what later calls raise.
    for (int i = 0; i < 16 && gl.GetError() != gl::NO_ERROR; ++i)
    {
    }
}

// Some drivers list the vertex-array-object extension for ES 1 without dispatching its entry points there (Mesa's
// ES 1 contexts answer them with GL_INVALID_OPERATION and no name), so the extension is also tried once.
bool VertexArraysWork()
{
    GLESFunctions& gl = GetGLES();
    if (!gl.BindVertexArrayOES || !gl.GenVertexArraysOES || !gl.DeleteVertexArraysOES)
        return false;
    ClearGLErrors(gl);
    GLuint array = 0;
    gl.GenVertexArraysOES(1, &array);
    // A zero name or a pending error means creation failed; binding and then unbinding the object
    // must also raise no error.
    bool works = array != 0 && gl.GetError() == gl::NO_ERROR;
    if (works)
    {
        gl.BindVertexArrayOES(array);
        gl.BindVertexArrayOES(0);
        works = gl.GetError() == gl::NO_ERROR;
        gl.DeleteVertexArraysOES(1, &array);
    }
    ClearGLErrors(gl);
    return works;
}

void ProbeCaps(GfxCaps& caps)
{
    GLESFunctions& gl = GetGLES();
    // The extension cache is dropped first so that the current context's string is queried.
    ResetGLExtensionCache();
    const GLubyte* extensions = gl.GetString(gl::EXTENSIONS);
    if (extensions)
        PrintConsole("%s\n", reinterpret_cast<const char*>(extensions));
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");

    // The description the player has always reported, whatever GL runs underneath.
    caps.rendererString = "OpenGLES";
    caps.vendorString = "POWERVR";
    caps.driverVersionString = "MBXlite";
    caps.fixedVersionString = "MBXlite";
    caps.shaderCaps = 6;
    caps.maxLights = 8;
    caps.hasAnisoFilter = IsGLExtensionSupported("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = 1;
    if (caps.hasAnisoFilter)
    {
        GLfloat maxAniso = 1.0F;
        gl.GetFloatv(gl::MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso);
        // The float limit is truncated, so 16.0 gives 16.
        caps.maxAnisoLevel = static_cast<int>(maxAniso);
    }
    caps.maxTexImageUnits = 0;
    // If the query fails these initial values remain, because GL leaves the output untouched on
    // error: 2 units, then 1024 texels for each size.
    GLint value = 2;
    gl.GetIntegerv(gl::MAX_TEXTURE_UNITS, &value);
    // A driver reporting 16 units is capped at 8, and one reporting 0 is raised to 1.
    caps.maxTexUnits = std::clamp(value, 1, 8);
    value = 1024;
    gl.GetIntegerv(gl::MAX_TEXTURE_SIZE, &value);
    caps.maxTextureSize = value;
    value = 1024;
    gl.GetIntegerv(gl::MAX_RENDERBUFFER_SIZE_OES, &value);
    caps.maxRenderTextureSize = value;

    caps.hasMipLevelBias = IsGLExtensionSupported("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = IsGLExtensionSupported("GL_APPLE_texture_max_level");
    caps.hasBlendColor = false;
    caps.hasSrcDstColorBlend = true;
    caps.hasSeparateAlphaBlend = false;
    caps.hasRenderToTextureMips = false;
    caps.hasCompressedFromImages = false;

    caps.supportsTextureFormat[kTexFormatARGB32] = false;
    // Formats 8 and 9 (BGR24 and AlphaLum16) are marked unsupported along with ARGB32.
    caps.supportsTextureFormat[8] = false;
    caps.supportsTextureFormat[9] = false;
    const bool hasS3TC = IsGLExtensionSupported("GL_EXT_texture_compression_s3tc");
    // DXT1 alone can also come from a DXT1-only extension; DXT3 and DXT5 need the full S3TC one.
    caps.supportsTextureFormat[kTexFormatDXT1] = hasS3TC || IsGLExtensionSupported("GL_EXT_texture_compression_dxt1");
    caps.supportsTextureFormat[kTexFormatDXT3] = hasS3TC;
    caps.supportsTextureFormat[kTexFormatDXT5] = hasS3TC;
    const bool hasPVRTC = IsGLExtensionSupported("GL_IMG_texture_compression_pvrtc");
    // All four PVRTC formats, 30 to 33, depend on one extension.
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        caps.supportsTextureFormat[format] = hasPVRTC;
    caps.supportsTextureFormat[kTexFormatETC_RGB4] = IsGLExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture");

    // These entries are set before the probe, so they hold even when the framebuffer entry points
    // are missing.
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.supportsRenderTextureFormat[2] = false;
    caps.supportsRenderTextureFormat[3] = false;
    ProbeRenderTextureFormats(caps);

    caps.hasRenderToTexture = true;
    // Short-circuit evaluation means the trial object is created only when the extension is
    // listed.
    caps.hasVertexArrayObject = IsGLExtensionSupported("GL_OES_vertex_array_object") && VertexArraysWork();
    caps.hasCubeMap = false;
    caps.has3DTexture = false;
    caps.npotRT = 1;
    caps.needsSwizzledVertexColors = false;
    caps.hasStencil = false;
    caps.hasRenderTargetStencil = false;
    caps.hasNativeDepthTexture = false;
    caps.hasMultiSample = false;
}
} // namespace

GfxDevice* GfxDevice::Create()
{
    // The caps are filled before the render surfaces are reset and the device is constructed.
    ProbeCaps(GetGraphicsCaps());
    ResetRenderSurfacesGLES();
    return new GfxDevice();
}
