#include "Runtime/Misc/PlayerGfxDeviceFrameHooks.h"

#include "Runtime/GfxDevice/GfxDevice.h"

// The device may be torn down before the player stops calling; without one nothing is presented or rendered.

void PlayerGfxDeviceFrameHooks::PresentFrame()
{
    if (IsGfxDevice())
        GetGfxDevice().PresentFrame();
}

void PlayerGfxDeviceFrameHooks::ResetFrameStats()
{
    if (IsGfxDevice())
        GetGfxDevice().GetStats().ResetCounters();
}

void PlayerGfxDeviceFrameHooks::BeginFrame()
{
    if (IsGfxDevice())
        GetGfxDevice().BeginFrame();
}

void PlayerGfxDeviceFrameHooks::EndFrame()
{
    if (IsGfxDevice())
        GetGfxDevice().EndFrame();
}

bool PlayerGfxDeviceFrameHooks::IsValidState()
{
    return IsGfxDevice() && GetGfxDevice().IsValidState();
}

bool InstallPlayerGfxDeviceFrameHooks()
{
    static PlayerGfxDeviceFrameHooks hooks;
    if (GetGfxDeviceFrameHooks() != nullptr || !IsGfxDevice())
        return false;
    SetGfxDeviceFrameHooks(&hooks);
    return true;
}
