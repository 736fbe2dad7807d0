// The player executable: registers the script modules, starts the application with the player's delegate and
// runs it until the game quits or the window closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/Application.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Shell/AppController.h"

namespace
{
struct Options
{
    bool isHeadless = false;
    std::string bundlePath;
    std::string eventsPath;
};

void PrintUsage()
{
    fprintf(stderr, "usage: grimbly [--headless] [--bundle folder] [--home folder] [--events script]\n"
                    "               [--screen WIDTHxHEIGHT@SCALE] [--device machine-identifier]\n");
}

bool ParseScreen(const char* text)
{
    float width = 0, height = 0, scale = 1;
    if (sscanf(text, "%fx%f@%f", &width, &height, &scale) < 2 || width < 1 || height < 1 || scale <= 0)
        return false;
    AppScreen::Main().SetBounds(width, height);
    AppScreen::Main().SetScale(scale);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string name = argv[i];
        if (name == "--headless")
        {
            options.isHeadless = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (name == "--bundle")
            options.bundlePath = value;
        else if (name == "--home")
            AppPaths::SetHomePath(value);
        else if (name == "--events")
            options.eventsPath = value;
        else if (name == "--device")
            AppDevice::Current().SetMachineIdentifier(value);
        else if (name != "--screen" || !ParseScreen(value))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }
    RegisterMonoModules();
    fprintf(stderr, "-> registered mono modules\n");

    // The engine resolves data files against the data folder's path, which must not depend on the working
    // directory.
    if (!options.bundlePath.empty())
        AppPaths::SetBundlePath(std::filesystem::absolute(options.bundlePath).lexically_normal().string());
    Application& application = Application::Shared();
    {
        AppController controller(AppPaths::GetBundlePath());
        application.Start(&controller, options.isHeadless);
        if (!options.eventsPath.empty())
        {
            EventScript script;
            std::string error;
            if (!script.Load(options.eventsPath, error))
            {
                fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
            application.SetEventScript(std::move(script));
        }
        controller.DidFinishLaunching();
        application.Run();
        application.SetDelegate(nullptr);
        // The controller takes the GL view with it while the window system is still up.
    }
    application.Shutdown();
    return 0;
}
