/*
 * Implements the player settings manager: its construction defaults, the rendering-path clamp, the
 * run-in-background switch and the serialized layout. Transfer fixes the order, names and
 * alignment of the stored fields under version 2. Data is read back in this order, so reordering
 * or renaming a field breaks reading existing data.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(PlayerSettings)

PlayerSettings::PlayerSettings(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), AndroidProfiler(false), defaultScreenOrientation(0), targetDevice(2),
      targetPlatform(1), targetResolution(0), defaultScreenWidth(1024), defaultScreenHeight(768),
      defaultScreenWidthWeb(600), defaultScreenHeightWeb(450), m_RenderingPath(1), displayResolutionDialog(1),
      defaultIsFullScreen(false), useAlphaInDashboard(false), runInBackground(false), captureSingleScreen(false),
      overrideIPodMusic(false), usePlayerLog(true)
{
}

void PlayerSettings::CheckConsistency()
{
    // Out-of-range values are pulled to the nearest end: 5 becomes 2, -1 becomes 0.
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
}

void PlayerSettings::SetRunInBackground(bool run)
{
    // The flag is tested before the new value is stored, so only an off-to-on change resumes;
    // turning it off, or on again, leaves the pause state alone.
    bool resume = run && !runInBackground;
    runInBackground = run;
    if (resume)
        SetPlayerPause(kPlayerRunning);
}

template <class TransferFunction> void PlayerSettings::AspectRatios::Transfer(TransferFunction& transfer)
{
    // The five flags are written in declaration order, then Align pads after the run of bools.
    transfer.Transfer(m_4_3, "4:3");
    transfer.Transfer(m_5_4, "5:4");
    transfer.Transfer(m_16_10, "16:10");
    transfer.Transfer(m_16_9, "16:9");
    transfer.Transfer(m_Others, "Others");
    transfer.Align();
}

template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // The base manager's fields are written before this class's.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // Padding after the lone bool keeps the following ints aligned.
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetPlatform, "targetPlatform");
    transfer.Transfer(targetResolution, "targetResolution");
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(useAlphaInDashboard, "useAlphaInDashboard");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The stored name differs from the member name; renaming this string loses the value from
    // existing data.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    // Pads after the run of bools before the nested aspect-ratio struct.
    transfer.Align();
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
}

IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)
