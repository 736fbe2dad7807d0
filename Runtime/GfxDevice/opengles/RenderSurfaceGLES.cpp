// Keeps the colour and depth surfaces currently attached, plus the screen's framebuffer, in
// module-level state shared by every call. Creating a colour surface gives storage to a
// caller-named texture. Creating a depth surface makes a render buffer. SetRenderTargetsGLES
// attaches a pair to the given framebuffer, or goes back to the screen, and rebuilds mip maps of
// the colour surface it leaves. ResetRenderSurfacesGLES must run on a new context so the screen
// framebuffer is read again.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/RenderSurfaceGLES"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
RenderSurfaceGLES* gActiveColor = nullptr;
RenderSurfaceGLES* gActiveDepth = nullptr;
// Read lazily from the binding in effect at the first switch, since the screen is not always
// framebuffer 0.
GLuint gScreenFramebuffer = 0;
bool gHasScreenFramebuffer = false;

struct ColorFormatGLES
{
    GLenum format;
    GLenum type;
    int bytesPerPixel;
};

bool GetColorFormat(int format, ColorFormatGLES& out)
{
    // Render-texture formats missing from this table return false.
    switch (format)
    {
    case kRTFormatARGB32:
        out = {gl::RGBA, gl::UNSIGNED_BYTE, 4};
        return true;
    case kRTFormatRGB565:
        out = {gl::RGB, gl::UNSIGNED_SHORT_5_6_5, 2};
        return true;
    case kRTFormatARGB4444:
        out = {gl::RGBA, gl::UNSIGNED_SHORT_4_4_4_4, 2};
        return true;
    case kRTFormatARGB1555:
        out = {gl::RGBA, gl::UNSIGNED_SHORT_5_5_5_1, 2};
        return true;
    default:
        return false;
    }
}
} // namespace

RenderSurfaceGLES* GetActiveRenderColorSurfaceGLES()
{
    return gActiveColor;
}
RenderSurfaceGLES* GetActiveRenderDepthSurfaceGLES()
{
    return gActiveDepth;
}

bool ActiveTargetHasColorGLES()
{
    // The screen, with no colour surface active, counts as having colour.
    return !gActiveColor || !IsDepthRenderTextureFormat(gActiveColor->format);
}

int GetCurrentTargetFormatGLES()
{
    if (gActiveColor)
        return gActiveColor->format;
    GLESFunctions& gl = GetGLES();
    // Without the render-buffer query, or for a GL format missing below, the result is 0.
    if (!gl.GetRenderbufferParameterivOES)
        return 0;
    GLint format = 0;
    gl.GetRenderbufferParameterivOES(gl::RENDERBUFFER_OES, gl::RENDERBUFFER_INTERNAL_FORMAT_OES, &format);
    switch (static_cast<GLenum>(format))
    {
    case gl::RGBA4_OES:
        return kRTFormatARGB4444;
    case gl::RGB5_A1_OES:
        return kRTFormatARGB1555;
    case gl::RGB565_OES:
        return kRTFormatRGB565;
    default:
        return 0;
    }
}

bool SetRenderTargetsGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel, GLuint framebuffer)
{
    if (color == gActiveColor && depth == gActiveDepth)
        return false;
    GLESFunctions& gl = GetGLES();
    // Captured before the first bind, so it holds the framebuffer that was current before any
    // render texture was used.
    if (!gHasScreenFramebuffer)
    {
        GLint bound = 0;
        gl.GetIntegerv(gl::FRAMEBUFFER_BINDING_OES, &bound);
        gScreenFramebuffer = static_cast<GLuint>(bound);
        gHasScreenFramebuffer = true;
    }
    RenderSurfaceGLES* previousColor = gActiveColor;
    if (color || depth)
    {
        // Null surfaces detach their slot by attaching 0. The colour texture is attached at
        // mipLevel.
        gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, framebuffer);
        gl.FramebufferTexture2DOES(gl::FRAMEBUFFER_OES, gl::COLOR_ATTACHMENT0_OES, gl::TEXTURE_2D,
                                   color ? color->textureName : 0, color ? mipLevel : 0);
        gl.FramebufferRenderbufferOES(gl::FRAMEBUFFER_OES, gl::DEPTH_ATTACHMENT_OES, gl::RENDERBUFFER_OES,
                                      depth ? depth->renderBuffer : 0);
    }
    else
        gl.BindFramebufferOES(gl::FRAMEBUFFER_OES, gScreenFramebuffer);
    // Mip maps are rebuilt only when leaving a surface that has them. For example, switching from
    // A to B rebuilds A's. This binds A's texture on the active unit.
    if (previousColor && previousColor->hasMipMaps && previousColor != color && gl.GenerateMipmapOES)
    {
        gl.BindTexture(gl::TEXTURE_2D, previousColor->textureName);
        gl.GenerateMipmapOES(gl::TEXTURE_2D);
    }
    gActiveColor = color;
    gActiveDepth = depth;
    return true;
}

RenderSurfaceGLES* CreateRenderColorSurfaceGLES(unsigned int textureName, int width, int height, bool isPowerOfTwo,
                                                bool isCube, bool hasMipMaps, int format, int* outBytes)
{
    const GfxCaps& caps = GetGraphicsCaps();
    if (outBytes)
        *outBytes = 0;
    ColorFormatGLES glFormat;
    // The format is range-checked before it indexes supportsRenderTextureFormat.
    if (!caps.hasRenderToTexture || (!isPowerOfTwo && !caps.npotRT) || isCube || format < 0 ||
        format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return nullptr;
    auto* surface = new RenderSurfaceGLES();
    surface->isColor = true;
    surface->textureName = textureName;
    surface->width = width;
    surface->height = height;
    surface->format = format;
    surface->hasMipMaps = hasMipMaps;
    int bytes = 0;
    // A format missing from the table still yields a surface, but no storage is given and the byte
    // count stays 0.
    if (GetColorFormat(format, glFormat))
    {
        GLESFunctions& gl = GetGLES();
        gl.BindTexture(gl::TEXTURE_2D, textureName);
        gl.TexImage2D(gl::TEXTURE_2D, 0, static_cast<GLint>(glFormat.format), width, height, 0, glFormat.format,
                      glFormat.type, nullptr);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
        // For example, a 256 × 256 ARGB32 surface counts 262144 bytes.
        bytes = width * height * glFormat.bytesPerPixel;
    }
    if (outBytes)
        *outBytes = bytes;
    return surface;
}

RenderSurfaceGLES* CreateRenderDepthSurfaceGLES(unsigned int textureName, int width, int height, int depthFormat,
                                                bool isPowerOfTwo, int* outBytes)
{
    const GfxCaps& caps = GetGraphicsCaps();
    if (outBytes)
        *outBytes = 0;
    if (!caps.hasRenderToTexture || (!isPowerOfTwo && !caps.npotRT))
        return nullptr;
    auto* surface = new RenderSurfaceGLES();
    surface->isColor = false;
    surface->textureName = textureName;
    surface->width = width;
    surface->height = height;
    surface->format = depthFormat;
    // Format 0 makes no render buffer and counts 0 bytes. Format 1 gives 16-bit storage at 2 bytes
    // per pixel, and 2 or more gives 24-bit storage counted at 4, so 512 × 512 at format 2 counts
    // 1048576 bytes.
    if (depthFormat > 0)
    {
        GLESFunctions& gl = GetGLES();
        const GLenum storage = depthFormat >= 2 ? gl::DEPTH_COMPONENT24_OES : gl::DEPTH_COMPONENT16_OES;
        gl.GenRenderbuffersOES(1, &surface->renderBuffer);
        gl.BindRenderbufferOES(gl::RENDERBUFFER_OES, surface->renderBuffer);
        gl.RenderbufferStorageOES(gl::RENDERBUFFER_OES, storage, width, height);
        if (outBytes)
            *outBytes = width * height * (depthFormat >= 2 ? 4 : 2);
    }
    return surface;
}

void DestroyRenderSurfaceGLES(RenderSurfaceGLES*& surface)
{
    if (!surface)
        return;
    // A destroyed surface must not stay attached or remembered as the target.
    if (surface == gActiveColor || surface == gActiveDepth)
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Switching to the screen ignores the framebuffer argument, so 0 is passed.
        SetRenderTargetsGLES(nullptr, nullptr, 0, 0);
    }
    GLESFunctions& gl = GetGLES();
    // Only colour surfaces own their texture; a depth surface's texture name is not deleted.
    if (surface->isColor && surface->textureName)
        gl.DeleteTextures(1, &surface->textureName);
    if (surface->renderBuffer)
        gl.DeleteRenderbuffersOES(1, &surface->renderBuffer);
    delete surface;
    surface = nullptr;
}

int CopyFramebufferToRenderTextureGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* /*depth*/, int x, int y, int width,
                                       int height, GLuint /*framebuffer*/)
{
    if (!color || !color->isColor)
        return 0;
    GLESFunctions& gl = GetGLES();
    gl.BindTexture(gl::TEXTURE_2D, color->textureName);
    // The rectangle lands at offset 0, 0 of level 0. Depth surfaces and null colour return 0
    // without copying.
    gl.CopyTexSubImage2D(gl::TEXTURE_2D, 0, 0, 0, x, y, width, height);
    return 1;
}

void ResetRenderSurfacesGLES()
{
    gActiveColor = nullptr;
    gActiveDepth = nullptr;
    gScreenFramebuffer = 0;
    // The next SetRenderTargetsGLES reads the screen framebuffer again.
    gHasScreenFramebuffer = false;
}
