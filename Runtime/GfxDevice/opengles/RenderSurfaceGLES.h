#pragma once
#include "Platform/GLES/GLESConstants.h"

// A colour or depth surface of a render texture: the colour one is backed by a texture, the depth one by a render
// buffer. Made and destroyed through the device (GfxDevice::CreateRenderColorSurface and friends); the render
// texture that asked for it holds the pointer.
struct RenderSurfaceGLES
{
    bool isColor = true;
    unsigned int textureName = 0; // engine texture ID, used as the GL texture name
    GLuint renderBuffer = 0;      // depth render buffer (0 for colour surfaces and depth format 0)
    int width = 0;
    int height = 0;
    int format = 0; // render-texture format (colour) or depth format 0 none, 1 16-bit, 2 24-bit
    bool hasMipMaps = false;
};

// Formats 1 and 3 hold depth only.
inline bool IsDepthRenderTextureFormat(int format)
{
    return format == 1 || format == 3;
}

// The colour and depth surfaces last made current (null = the screen).
RenderSurfaceGLES* GetActiveRenderColorSurfaceGLES();
RenderSurfaceGLES* GetActiveRenderDepthSurfaceGLES();
// True when no colour surface is active or the active one is not a depth format.
bool ActiveTargetHasColorGLES();
// The active colour surface's format, else the bound render buffer's (RGBA4 5, RGB5_A1 6, RGB565 4, other 0).
int GetCurrentTargetFormatGLES();
// False when nothing changed. Otherwise binds `framebuffer` with the surfaces attached (or, for the screen, the
// framebuffer that was bound when render targets were first used), makes mip maps of the previous colour surface
// when it has them, and remembers the pair.
bool SetRenderTargetsGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel, GLuint framebuffer);
// Null when render textures are unsupported, for a non-power-of-two size without that support, for cube surfaces
// or an unsupported format. outBytes: the memory the surface takes.
RenderSurfaceGLES* CreateRenderColorSurfaceGLES(unsigned int textureName, int width, int height, bool isPowerOfTwo,
                                                bool isCube, bool hasMipMaps, int format, int* outBytes);
RenderSurfaceGLES* CreateRenderDepthSurfaceGLES(unsigned int textureName, int width, int height, int depthFormat,
                                                bool isPowerOfTwo, int* outBytes);
// Destroys the surface and clears the slot; an active surface stops being the target first.
void DestroyRenderSurfaceGLES(RenderSurfaceGLES*& surface);
// Copies a rectangle of the current framebuffer into level 0 of the colour surface's texture; 1 when copied.
int CopyFramebufferToRenderTextureGLES(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int x, int y, int width,
                                       int height, GLuint framebuffer);
// Forgets the active pair and the remembered screen framebuffer (a new device on a new context).
void ResetRenderSurfacesGLES();
