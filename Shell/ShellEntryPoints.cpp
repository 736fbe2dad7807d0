#include "Shell/ShellEntryPoints.h"
#include "Shell/AppController.h"
#include "Shell/DefaultOrientation.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "Platform/AppKit/Application.h"
#include "Platform/Services/PluginHost.h"
#include "PlatformDependent/Player/GLView.h"
#include "PlatformDependent/Player/InputManagerMouseTarget.h"
#include "PlatformDependent/Player/Keyboard.h"
#include "PlatformDependent/Player/TouchInput.h"
#include "PlatformDependent/Player/WindowSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

static std::unique_ptr<InputManagerMouseTarget> gMouseTarget;
static std::string gDataStreamPath;

// The settings the platform side reads, once the global managers are loaded.
static int TargetResolution()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetTargetResolution() : 0;
}

static int DefaultOrientation()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->GetDefaultScreenOrientation() : 0;
}

static int QualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetDesiredMSAASamples() : 0;
}

// Before the player settings exist the console printer writes to standard error, so every failure is seen.
static bool Fail(const char* line)
{
    PrintConsole("%s", line);
    // The process exits next: the driver's start must not be running while exit handlers unload it.
    AbandonGLViewPreparation();
    return false;
}

// The engine's own failure line names no path; a line of the player's own on standard error says first where it
// looked. A web stream brings its own mainData.
static void ExplainMissingMainData(const std::string& dataFolder)
{
    std::error_code error;
    std::string mainData = JoinPath(dataFolder, "mainData");
    if (gDataStreamPath.empty() && !std::filesystem::is_regular_file(mainData, error))
        fprintf(stderr, "grimbly: no mainData file at %s\n", mainData.c_str());
}

bool PlayerStartup(const std::string& bundlePath)
{
    // The graphics driver starts on a helper thread while the scripting runtime starts and the global managers
    // load; the graphics device takes it in the order below.
    PrepareGLView();
    PlayerPrefsOpen();
    // The engine reaches loading only through the level-loader hooks; the player uses the real loader.
    InstallEngineLevelLoader().SetDataStream(gDataStreamPath);
    std::string dataFolder = JoinPath(bundlePath, "Data");
    std::string managedFolder = JoinPath(dataFolder, "Managed");
    ExplainMissingMainData(dataFolder);
    if (!InitializeMono({managedFolder}, managedFolder))
        return Fail("   mono intialization failed\n");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        return Fail("   engine intialization failed\n");
    SetTargetResolutionProvider(&TargetResolution);
    SetDefaultOrientationProvider(&DefaultOrientation);
    SetAntiAliasingProvider(&QualityAntiAliasing);
    if (!InitializeGfxDevice())
        return Fail("   gfx device intialization failed\n");
    if (!PlayerInitEngineGraphics())
        return Fail("   gfx intialization failed\n");
    InputInit();
    if (InputManager* input = GetInputManagerPtr())
    {
        gMouseTarget = std::make_unique<InputManagerMouseTarget>(*input);
        SetMouseInputTarget(gMouseTarget.get());
    }
    InstallPluginHostCalls();
    LoadFirstLevel();
    GetScreenManager().RequestOrientation(InterfaceOrientationFromDefault(GetDefaultOrientation()));
    SetPlayerStartedFlag(true);
    return true;
}

void SetPlayerDataStream(const std::string& streamPath)
{
    gDataStreamPath = streamPath;
}

void ShellUpdateInput()
{
    if (!IsPlayerPaused())
        UpdateTouches();
}

bool ShellPlayerLoop()
{
    if (!IsPlayerPaused())
        PlayerLoop(false, true);
    InputManager* input = GetInputManagerPtr();
    if (!input || !input->ShouldQuit())
        return false;
    ShellCleanup();
    return true;
}

void ShellSetPause(bool paused)
{
    SetPlayerPause(paused ? kPlayerSuspended : kPlayerRunning);
    PlayerPrefsSync();
}

bool ShellTakeViewSnapshot(ViewSnapshot& snapshot)
{
    // The ES 1 driver offers no multisampled surfaces, so the colour buffer holds the finished image.
    PrintConsole("---------- taking screenshot\n");
    return ReadScreenPixelsUpright(snapshot.rgb, snapshot.width, snapshot.height);
}

void InstallPluginHostCalls()
{
    PluginHost& host = GetPluginHost();
    host.setPause = &ShellSetPause;
    host.takeSnapshot = &ShellTakeViewSnapshot;
}

void ShellCleanup()
{
    PlayerCleanup(true, true);
    SetMouseInputTarget(nullptr);
    gMouseTarget.reset();
    KeyboardCleanup();
}

void ShellFollowApplicationClock()
{
    TimeManager& time = GetTimeManager();
    time.SetClock([] { return Application::Shared().GetTime(); });
    time.ResetTime();
}

AppController::Engine AppController::RealEngine()
{
    Engine engine;
    engine.startup = &PlayerStartup;
    engine.updateInput = &ShellUpdateInput;
    engine.playerLoop = &ShellPlayerLoop;
    engine.presentLastFrame = &PresentLastPlayerFrame;
    engine.setPause = &ShellSetPause;
    engine.cleanup = &ShellCleanup;
    engine.keyboardInit = &KeyboardInit;
    engine.screenshot = [](const std::string& fileName) { QueueScreenshot(fileName); };
    return engine;
}
