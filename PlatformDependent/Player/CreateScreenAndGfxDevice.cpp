#define OXBEL_LOG_FILE "PlatformDependent/Player/CreateScreenAndGfxDevice"
#include "Platform/AppKit/AppWindow.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/GLView.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

static int CurrentScreenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

// The window, the GL surface and the graphics device of the player's start-up.
GfxDevice* CreateScreenAndGfxDevice()
{
    AppWindow* window = nullptr;
    int width = 0, height = 0, apiVersion = 0;
    if (!CreateWindowAndContext(window, width, height, apiVersion))
        return nullptr;
    SetMainWindow(window);
    ScreenManager& screen = GetScreenManager();
    if (ScreenManagerIPhone* phone = dynamic_cast<ScreenManagerIPhone*>(&screen))
        phone->SetScreenSize(width, height);
    if (ScreenRectListener* listener = screen.GetRectListener())
        listener->SetWindowRect(Rectf(0.0F, 0.0F, static_cast<float>(width), static_cast<float>(height)));
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    hooks.getScreenOrientation = &CurrentScreenOrientation;
    hooks.presentFrame = &PresentFrameToScreen;
    if (apiVersion != 1)
        return nullptr;
    return GfxDevice::Create();
}
