#include "PlatformDependent/Player/DeviceServices.h"

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/Application.h"
#include "Runtime/Utilities/LogAssert.h"

static bool gIsGenerationKnown = false;
static int gGeneration = 0;
static std::string gModel;
static AppWindow* gMainWindow = nullptr;

int DeviceGenerationFromMachineIdentifier(const std::string& identifier)
{
    static const struct
    {
        const char* identifier;
        int generation;
    } kGenerations[] = {{"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPod1,1", 4}, {"iPod2,1", 5},
                        {"iPod3,1", 6},   {"iPad1,1", 7},   {"iPhone3,1", 8}, {"iPod4,1", 9}};
    for (const auto& entry : kGenerations)
        if (identifier == entry.identifier)
            return entry.generation;
    PrintConsole("UNRECOGNIZED device generation: %s\n", identifier.c_str());
    return 0;
}

int GetDeviceGeneration()
{
    if (!gIsGenerationKnown)
    {
        gGeneration = DeviceGenerationFromMachineIdentifier(AppDevice::Current().GetMachineIdentifier());
        gIsGenerationKnown = true;
    }
    return gGeneration;
}

std::string GetDeviceModel()
{
    if (gModel.empty())
        gModel = AppDevice::Current().GetModel();
    return gModel;
}

void ForgetCachedDeviceInfo()
{
    gIsGenerationKnown = false;
    gGeneration = 0;
    gModel.clear();
}

std::string GetDocumentsPath()
{
    return AppPaths::GetDocumentsPath();
}
std::string GetCachesPath()
{
    return AppPaths::GetCachesPath();
}

void SetMainWindow(AppWindow* window)
{
    gMainWindow = window;
}
AppWindow* GetMainWindow()
{
    return gMainWindow;
}

void OpenURL(const std::string& url)
{
    Application::Shared().OpenURL(url);
}
