// Connects GfxDevice's render-target, vertex-buffer and surface calls to the GLES surface
// functions and to the device's GL shadow in m_State. Every call that may bind a texture behind
// the texture units clears their shadowed names, so the next SetTexture really binds. Surface
// creation and destruction also keep m_RenderTextureBytes in step with the byte counts the surface
// functions report. One framebuffer object is made on demand and shared by every render-texture
// attachment and copy.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/GfxDeviceGLES"
#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

namespace
{
// Surface creation and copies bind textures behind the units' backs: their shadows no longer hold.
void ForgetBoundTextures(GfxDeviceStateGLES& state)
{
    // Setting kInvalidState matches no real name, so the next SetTexture on each unit rebinds even
    // when it asks for the same texture.
    for (TextureUnitStateGLES& texture : state.textures)
        texture.textureName = kInvalidState;
}
} // namespace

GLESVBO* GfxDevice::CreateVBO()
{
    return new GLESVBO();
}

bool GfxDevice::IsTexGenFromPositionActive() const
{
    return m_State->positionTexGen != 0;
}

DynamicGLESVBO& GfxDevice::GetDynamicVBO()
{
    // The dynamic buffer is made on the first request and kept in the state, so later calls return
    // the same one.
    if (!m_State->dynamicVBO)
        m_State->dynamicVBO = new DynamicGLESVBO();
    return *m_State->dynamicVBO;
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    delete vbo;
}

void GfxDevice::SetRenderTargets(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel)
{
    // An unchanged colour and depth pair returns here, which counts no state change and keeps the
    // texture shadows.
    if (!SetRenderTargetsGLES(color, depth, mipLevel, GetFramebufferObject()))
        return;
    m_Stats.AddStateChange(GfxDeviceStats::kStateChangeRenderTargets);
    // The switch may have bound the previous colour texture to build its mip maps, which leaves
    // the active unit's shadow stale.
    ForgetBoundTextures(*m_State);
    // The colour mask depends on whether the new target has colour.
    m_State->currentBlend = nullptr;
}

RenderSurfaceGLES* GfxDevice::GetActiveRenderColorSurface() const
{
    return GetActiveRenderColorSurfaceGLES();
}

RenderSurfaceGLES* GfxDevice::GetActiveRenderDepthSurface() const
{
    return GetActiveRenderDepthSurfaceGLES();
}

RenderSurfaceGLES* GfxDevice::CreateRenderColorSurface(unsigned int textureName, int width, int height,
                                                       bool isPowerOfTwo, bool isCube, bool hasMipMaps, int format,
                                                       int* outBytes)
{
    // Makes sure the shared framebuffer exists before any surface is made; the returned name is
    // not needed here.
    GetFramebufferObject();
    int bytes = 0;
    RenderSurfaceGLES* surface =
        CreateRenderColorSurfaceGLES(textureName, width, height, isPowerOfTwo, isCube, hasMipMaps, format, &bytes);
    if (surface)
    {
        m_RenderTextureBytes += bytes;
        // Creating a colour surface binds its texture on the active unit. The depth path only
        // binds a render buffer, so it keeps the texture shadows.
        ForgetBoundTextures(*m_State);
    }
    if (outBytes)
        *outBytes = bytes;
    return surface;
}

RenderSurfaceGLES* GfxDevice::CreateRenderDepthSurface(unsigned int textureName, int width, int height, int depthFormat,
                                                       bool isPowerOfTwo, int* outBytes)
{
    GetFramebufferObject();
    int bytes = 0;
    RenderSurfaceGLES* surface =
        CreateRenderDepthSurfaceGLES(textureName, width, height, depthFormat, isPowerOfTwo, &bytes);
    if (surface)
        m_RenderTextureBytes += bytes;
    if (outBytes)
        *outBytes = bytes;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceGLES*& surface, int bytes)
{
    if (!surface)
        return;
    DestroyRenderSurfaceGLES(surface);
    // The caller must pass the byte count it got at creation, or the running total drifts.
    m_RenderTextureBytes -= bytes;
    // Destroying an active surface switches to the screen without going through SetRenderTargets,
    // so the whole shadow is reset here instead.
    InvalidateState();
}

unsigned int GfxDevice::GetFramebufferObject()
{
    // The name stays 0 while render-to-texture is unsupported or the extension function is
    // missing, and a later call tries again.
    if (m_State->framebuffer == 0 && GetGraphicsCaps().hasRenderToTexture && GetGLES().GenFramebuffersOES)
        GetGLES().GenFramebuffersOES(1, &m_State->framebuffer);
    return m_State->framebuffer;
}

void GfxDevice::CopyScreenToRenderTexture(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int x, int y, int width,
                                          int height)
{
    CopyFramebufferToRenderTextureGLES(color, depth, x, y, width, height, GetFramebufferObject());
    // The copy binds the colour surface's texture on the active unit.
    ForgetBoundTextures(*m_State);
}

int GfxDevice::GetDefaultRenderTextureFormat() const
{
    // Gives the active colour surface's format, or else the format read from the bound render
    // buffer.
    return GetCurrentTargetFormatGLES();
}
