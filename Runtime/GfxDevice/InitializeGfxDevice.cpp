/*
 * Creates and installs the screen's device; true when one now exists.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

bool InitializeGfxDevice()
{
    SetGfxDevice(CreateScreenAndGfxDevice());
    return IsGfxDevice();
}
