#define OXBEL_LOG_FILE "Runtime/Audio/AudioManager.Callbacks"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Utilities/LogAssert.h"

// The kit's system callback, on the main thread from SoundSystem::Update: when the list of output devices
// changes, the default device is taken again.
int AudioSystemCallback(SoundSystem* system, int kind, void*, void*)
{
    if (kind != kSoundCallbackDeviceListChanged)
        return kSoundOK;
    int driverCount = 0;
    int result = system->GetNumDrivers(&driverCount);
    if (result != kSoundOK || driverCount == 0)
        return result;
    result = system->SetDriver(0);
    if (result != kSoundOK)
        ReportLogMessageString(Format("FMOD failed to initialize default device...(%s)", SoundErrorString(result)), 0,
                               OXBEL_LOG_FILE, 26, kLogModeError);
    return result;
}
