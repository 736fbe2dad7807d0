// The player executable: registers the script modules, starts the application with the player's delegate and
// runs it until the game quits, the window closes, the event script quits or the frame limit is reached.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/QuitSignals.h"
#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Runtime/Misc/EngineVersion.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Shell/AppController.h"
#include "Shell/FramePacer.h"
#include "Shell/FrameRecorder.h"
#include "Shell/ShellEntryPoints.h"
#include "Shell/ShellOptions.h"

namespace
{
std::string AbsolutePath(const std::string& path)
{
    return std::filesystem::absolute(path).lexically_normal().string();
}

// A player run from the build tree (build/<kind>/Shell/grimbly) has no data beside it: it plays the game the build
// wrote into build/<kind>/Grimbly.
void FindBuildTreeBundle()
{
    std::filesystem::path beside = AppPaths::GetBundlePath();
    std::filesystem::path built = beside.parent_path() / "Grimbly";
    std::error_code error;
    if (!std::filesystem::is_directory(beside / "Data", error) && std::filesystem::is_directory(built / "Data", error))
        AppPaths::SetBundlePath(built.string());
}

void ApplyPlatformOptions(const ShellOptions& options)
{
    // The engine resolves data files against the data folder's path, and the player writes preferences and
    // screenshots below the home folder: neither may depend on the working directory.
    if (!options.bundlePath.empty())
        AppPaths::SetBundlePath(AbsolutePath(options.bundlePath));
    else
        FindBuildTreeBundle();
    if (!options.applicationName.empty())
        AppPaths::SetApplicationName(options.applicationName);
    if (!options.homePath.empty())
        AppPaths::SetHomePath(AbsolutePath(options.homePath));
    if (!options.streamPath.empty())
        SetPlayerDataStream(std::filesystem::absolute(options.streamPath).lexically_normal().string());
    if (!options.deviceIdentifier.empty())
        AppDevice::Current().SetMachineIdentifier(options.deviceIdentifier);
    if (options.hasScreen)
    {
        AppScreen::Main().SetBounds(options.screenWidth, options.screenHeight);
        AppScreen::Main().SetScale(options.screenScale);
    }
}

// A web stream is played from a regular file only: a folder holds none, and a device or pipe could be read for
// ever.
bool CheckStreamFile(const std::string& path, std::string& error)
{
    std::error_code fault;
    std::filesystem::file_status status = std::filesystem::status(path, fault);
    if (std::filesystem::is_regular_file(status))
        return true;
    error = "the web stream " + path +
            (std::filesystem::is_directory(status) ? " is a folder, not a file"
             : std::filesystem::exists(status)     ? " is not a regular file"
                                                   : " does not exist");
    return false;
}

// A folder without a data folder holds no game: the player says where it looked and how to point it at the game
// before the scripting runtime or the engine starts.
bool HasGameData(const std::string& bundlePath)
{
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(bundlePath) / "Data", error))
        return true;
    fprintf(stderr, "grimbly: no game data in %s; use --bundle <game folder>\n", bundlePath.c_str());
    return false;
}

// Sound goes to the sound card, or into a file when one is given; a file that cannot be written ends the run
// before it starts.
bool ChooseSoundOutput(const ShellOptions& options, std::string& error)
{
    SoundOutputChoice choice;
    choice.outputType = kSoundOutputDevice;
    if (!options.audioWavPath.empty())
    {
        if (!std::ofstream(options.audioWavPath, std::ios::binary | std::ios::trunc))
        {
            error = "cannot write the sound file " + options.audioWavPath;
            return false;
        }
        choice.outputType = kSoundOutputWavFile;
        choice.wavPath = options.audioWavPath;
    }
    SetDefaultSoundOutput(choice);
    return true;
}

// The engine's entry points, with the frame recorder put in front of the present once the device exists (the
// two launch frames already present), and the engine's clock following the application's.
AppController::Engine RecordingEngine()
{
    AppController::Engine engine = AppController::RealEngine();
    engine.startup = [](const std::string& bundlePath)
    {
        if (!PlayerStartup(bundlePath))
            return false;
        FrameRecorder::Shared().Install();
        ShellFollowApplicationClock();
        return true;
    };
    return engine;
}

void PrintTiming(const AppController& controller)
{
    const FrameRecorder& recorder = FrameRecorder::Shared();
    fprintf(stderr, "grimbly: %d frames run, %d presented", controller.GetFrameCount(), recorder.GetPresentedCount());
    if (recorder.GetPresentedCount() > 0)
        fprintf(stderr, "; first frame presented %.1f ms after start", recorder.GetFirstPresentSeconds() * 1000.0);
    double span = recorder.GetLastPresentSeconds() - recorder.GetFirstPresentSeconds();
    if (recorder.GetPresentedCount() > 1 && span > 0.0)
        fprintf(stderr, "; %.1f frames per second after it", (recorder.GetPresentedCount() - 1) / span);
    fprintf(stderr, "\n");
}

// The quit handlers go in before the shared libraries' initialisers run (the loader calls the executable's
// pre-initialisers first), so a request sent while they start up is kept.
void CatchQuitSignalsBeforeLibrariesStart(int, char**, char**)
{
    CatchQuitSignals();
}
using PreInitialiser = void (*)(int, char**, char**);
[[gnu::section(".preinit_array"), gnu::used]] const PreInitialiser kCatchQuitSignalsEarly =
    CatchQuitSignalsBeforeLibrariesStart;
} // namespace

int main(int argc, char** argv)
{
    FrameRecorder::Shared().SetStartTime(FrameRecorder::Clock::now());
    ShellOptions options;
    std::string error;
    if (!ParseShellOptions(argc, argv, options, error))
    {
        fprintf(stderr, "grimbly: %s\nTry 'grimbly --help' for the options.\n", error.c_str());
        return 2;
    }
    if (options.isHelpAsked)
    {
        fputs(GetShellHelp().c_str(), stdout);
        return 0;
    }
    if (options.isVersionAsked)
    {
        printf("grimbly on the Oxbel engine %s\n", kEngineVersion);
        return 0;
    }
    EventScript script;
    if (!options.eventsPath.empty() && !script.Load(options.eventsPath, error))
    {
        fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!options.streamPath.empty() && !CheckStreamFile(options.streamPath, error))
    {
        fprintf(stderr, "grimbly: %s\n", error.c_str());
        return 2;
    }
    if (!options.pngFolder.empty() && !FrameRecorder::Shared().SetPngFolder(options.pngFolder, options.pngEvery, error))
    {
        fprintf(stderr, "grimbly: %s\n", error.c_str());
        return 2;
    }
    if (!ChooseSoundOutput(options, error))
    {
        fprintf(stderr, "grimbly: %s\n", error.c_str());
        return 2;
    }
    ApplyPlatformOptions(options);
    if (!HasGameData(AppPaths::GetBundlePath()))
        return 1;
    RegisterMonoModules();
    fprintf(stderr, "-> registered mono modules\n");

    Application& application = Application::Shared();
    {
        AppController controller(AppPaths::GetBundlePath(), RecordingEngine());
        controller.SetFrameLimit(options.frameLimit);
        controller.SetPacing(options.isPacing);
        FrameRecorder::Shared().SetAnnouncesEveryPresent(options.reportsFrames);
        if (options.reportsTiming)
        {
            FrameRecorder::Shared().SetAnnouncesFirstPresent(true);
            controller.SetQuitListener([] { fputs("grimbly: quit requested\n", stderr); });
        }
        application.Start(&controller, options.isHeadless);
        // Without a window nobody watches the clock: the game's time, and the event script's, advance by one paced
        // frame per frame, so a run plays the same (frames, screenshots, sound) however loaded the machine is.
        if (application.IsHeadless())
            application.UseFrameClock(kPacedFrameSeconds);
        controller.DidFinishLaunching();
        // The script's clock starts with the first paced frame, so its times do not depend on how long the
        // engine took to start.
        if (!options.eventsPath.empty())
            application.SetEventScript(std::move(script));
        application.Run();
        application.SetDelegate(nullptr);
        FrameRecorder::Shared().Uninstall();
        if (options.reportsTiming)
            PrintTiming(controller);
        // The controller takes the GL view with it while the window system is still up.
    }
    application.Shutdown();
    return 0;
}
