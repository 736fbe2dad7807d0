#pragma once

// The drawable behind the window surface: a framebuffer with an RGB565 colour buffer and a 16-bit depth
// buffer that the platform shows (a window's buffer, or an off-screen one when headless). Main thread.
class SurfaceLayer
{
public:
    virtual ~SurfaceLayer() = default;
    virtual int GetPixelWidth() const = 0;
    virtual int GetPixelHeight() const = 0;
    // The layer's GL framebuffer name (0 for a window's own framebuffer).
    virtual unsigned int GetFramebuffer() const = 0;
    virtual bool HasDepthBuffer() const = 0;
    // Shows the colour buffer's image; false when the platform refused.
    virtual bool Present() = 0;
};
