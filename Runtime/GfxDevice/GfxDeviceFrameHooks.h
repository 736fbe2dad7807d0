#pragma once

// What the player loop asks of the graphics device around a frame. The device implements it and installs itself
// with SetGfxDeviceFrameHooks once it is created; without a device the player presents and renders nothing.
// Main thread only.
class GfxDeviceFrameHooks
{
public:
    virtual ~GfxDeviceFrameHooks() = default;
    // Presents the finished frame to the screen.
    virtual void PresentFrame() = 0;
    // Clears the per-frame statistics counters.
    virtual void ResetFrameStats() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Whether the device can render (false after a lost device).
    virtual bool IsValidState() = 0;
};

inline GfxDeviceFrameHooks*& GfxDeviceFrameHooksSlot()
{
    static GfxDeviceFrameHooks* hooks = nullptr;
    return hooks;
}
inline GfxDeviceFrameHooks* GetGfxDeviceFrameHooks()
{
    return GfxDeviceFrameHooksSlot();
}
inline void SetGfxDeviceFrameHooks(GfxDeviceFrameHooks* hooks)
{
    GfxDeviceFrameHooksSlot() = hooks;
}
