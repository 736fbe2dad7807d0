#pragma once

// What the device asks of the player and the render-texture code, installed by them at start-up. Until a hook is
// set the device uses the fallback named beside it, so it also runs alone (tests, tools).
struct GfxDeviceHooks
{
    // Current screen orientation, 1 portrait, 2 portrait upside down, 3 landscape left, 4 landscape right.
    // Fallback: 1 (no rotation).
    int (*getScreenOrientation)() = nullptr;
    // Whether a render texture is the active target (projections are then never rotated).
    // Fallback: whether a colour or depth render surface is active.
    bool (*isRenderTextureActive)() = nullptr;
    // Presents the finished frame (the player's PresentFrameToScreen). Fallback: nothing.
    void (*presentFrame)() = nullptr;
};

GfxDeviceHooks& GetGfxDeviceHooks();
