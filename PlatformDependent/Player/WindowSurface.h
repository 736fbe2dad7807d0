#pragma once
#include <cstdint>

class SurfaceLayer;

// The screen the engine renders into: the layer's framebuffer, or, with 2 or more samples, a multisample
// framebuffer that is resolved into it before every present. Formats are RGB565 colour and 16-bit depth.
// Main thread; the GL context must be current.
struct WindowSurface
{
    unsigned int colorFormat = 0; // always GL_RGB565_OES
    unsigned int depthFormat = 0; // GL_DEPTH_COMPONENT16_OES, or 0 for no depth buffer
    unsigned int framebuffer = 0; // the layer's framebuffer
    unsigned int depthBuffer = 0; // our own depth buffer, only when the layer has none
    uint32_t samples = 0;         // 0 or 1: no multisampling
    unsigned int msaaFramebuffer = 0;
    unsigned int msaaColorBuffer = 0;
    unsigned int msaaDepthBuffer = 0;
    float width = 0.0F; // pixels
    float height = 0.0F;
    SurfaceLayer* layer = nullptr;
};

// The framebuffer the graphics device draws the screen into.
unsigned int GetScreenFramebuffer();
// Whether the driver offers framebuffer discard and multisample framebuffers (known once a surface exists).
bool IsDiscardSupported();
bool IsMultisampleSupported();

// Fills surface over the layer. Without multisample support the sample count becomes 0. False (reported)
// when the layer's framebuffer is not complete.
bool CreateWindowSurface(WindowSurface& surface, SurfaceLayer& layer, unsigned int colorFormat,
                         unsigned int depthFormat, uint32_t samples);
void CreateSurfaceBuffers(WindowSurface& surface);
void DestroySurfaceBuffers(WindowSurface& surface);
void DestroyWindowSurface(WindowSurface& surface);
// Once a frame: resolve (when multisampled), discard, present, then adopt a changed sample count.
void PresentSurface(WindowSurface& surface);
// Copies the multisampled screen into a render target's texture or render buffers. False, doing nothing,
// when the surface is not multisampled or the target is the surface itself.
bool OxbelResolveMSAA(const WindowSurface& surface, unsigned int targetFramebuffer, unsigned int colorTexture,
                      unsigned int colorBuffer, unsigned int depthTexture, unsigned int depthBuffer);

// Before the player has started: defaultSamples; afterwards the current quality level's anti-aliasing,
// clamped to 0..4.
uint32_t GetDesiredMSAASamples(uint32_t defaultSamples);
// The anti-aliasing value of the current quality level; installed by the quality settings.
void SetAntiAliasingProvider(int (*provider)());
void SetPlayerStartedFlag(bool started);
bool GetPlayerStartedFlag();
// Only OpenGL ES 1.x contexts are made.
bool IsGLESVersionSupported(int version);
// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL has an error pending.
void CheckGLError(const char* function, int line);
