#pragma once
#include "Runtime/GfxDevice/GfxDeviceFrameHooks.h"

// Serves the player loop's device calls from the engine's graphics device (GetGfxDevice). The player installs
// it once the device exists, unless other device hooks are installed already; owned by the player unit.
class PlayerGfxDeviceFrameHooks : public GfxDeviceFrameHooks
{
public:
    void PresentFrame() override;
    void ResetFrameStats() override;
    void BeginFrame() override;
    void EndFrame() override;
    bool IsValidState() override;
};

// Installs the player's device hooks when a device exists and no hooks are installed; true when installed.
bool InstallPlayerGfxDeviceFrameHooks();
