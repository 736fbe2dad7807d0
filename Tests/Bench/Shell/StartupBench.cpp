// Runs the player as a user would and reports three figures, medians over several runs:
//   - launch to the first presented frame, on the demo data;
//   - quit (the end of the last frame of --frames) to process exit;
//   - the cost of an empty frame with pacing off, on a data folder whose scene is empty.
// The player announces its first present and its quit on standard error (--report-timing); the lines are
// timed as they arrive. For scale it also times BareDriverFrame, a process that only starts the same graphics
// driver and presents one triangle: the least any first frame can cost on this machine. The engine's share of
// the start is each run's first frame less the bare driver's triangle of the same round.
// Run from a Release build: build/release/Tests/Bench/Shell/StartupBench [runs]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tests/Bench/Shell/PlayerProcess.h"
#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;
using Clock = BenchClock;

struct Run
{
    bool ok = false;
    double firstFrameMs = 0.0;
    double quitToExitMs = 0.0;
    double frameMicroseconds = 0.0;
};

Run RunPlayer(const fs::path& bundle, const fs::path& home, int frames)
{
    Run run;
    std::vector<std::string> arguments = {GRIMBLY_PATH,  "--headless",     "--bundle", bundle.string(),
                                          "--home",      home.string(),    "--frames", std::to_string(frames),
                                          "--no-pacing", "--report-timing"};
    Clock::time_point launch = Clock::now();
    Clock::time_point firstFrame{}, quit{};
    double framesPerSecond = 0.0;
    Clock::time_point exited = RunAndTimeLines(
        arguments,
        [&](const std::string& line, Clock::time_point now)
        {
            if (line == "grimbly: first frame presented")
                firstFrame = now;
            else if (line == "grimbly: quit requested")
                quit = now;
            else if (size_t at = line.find("; "); line.find("frames per second after it") != std::string::npos)
                for (size_t next = at; next != std::string::npos; next = line.find("; ", next + 1))
                    if (sscanf(line.c_str() + next, "; %lf frames per second", &framesPerSecond) == 1)
                        break;
        });
    run.ok = exited != Clock::time_point{} && firstFrame != Clock::time_point{} && quit != Clock::time_point{};
    if (!run.ok)
        return run;
    run.firstFrameMs = MillisecondsBetween(launch, firstFrame);
    run.quitToExitMs = MillisecondsBetween(quit, exited);
    run.frameMicroseconds = framesPerSecond > 0.0 ? 1e6 / framesPerSecond : 0.0;
    return run;
}

// Launch to the bare driver frame's present in milliseconds; negative when it failed.
double RunBareDriverFrame()
{
    Clock::time_point launch = Clock::now();
    Clock::time_point presented{};
    Clock::time_point exited = RunAndTimeLines({BARE_DRIVER_FRAME_PATH},
                                               [&](const std::string& line, Clock::time_point now)
                                               {
                                                   if (line == "bare driver frame: first frame presented")
                                                       presented = now;
                                               });
    if (exited == Clock::time_point{} || presented == Clock::time_point{})
        return -1.0;
    return MillisecondsBetween(launch, presented);
}

// A bundle whose data folder holds one empty scene, the built-in resources and the build's assemblies.
bool MakeEmptyBundle(const fs::path& bundle)
{
    fs::path data = bundle / "Data";
    fs::create_directories(data);
    fs::path project = bundle / "Empty.json";
    std::ofstream(project) << R"({ "scenes": [ { "name": "Assets/Empty.scene", "gameObjects": [] } ] })";
    ChildProcess builder;
    if (builder.Start({DATABUILDER_PATH, project.string(), data.string()}, (bundle / "build.log").string()))
        builder.Wait();
    if (!builder.Succeeded())
        return false;
    std::error_code error;
    fs::copy(fs::path(OXBEL_DATA_DIR) / "Managed", data / "Managed", fs::copy_options::recursive, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int kEmptyFrames = 20000;
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    fs::path folder = fs::temp_directory_path() / ("oxbel-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "home");
    if (!MakeEmptyBundle(folder / "empty"))
    {
        fprintf(stderr, "cannot build the empty data folder in %s\n", folder.c_str());
        return 1;
    }
    std::vector<double> firstFrame, quitToExit, emptyFrame, bareFrame, engineShare;
    for (int i = 0; i < runs; ++i)
    {
        Run demo = RunPlayer(OXBEL_BUNDLE_DIR, folder / "home", 3);
        Run empty = RunPlayer(folder / "empty", folder / "home", kEmptyFrames);
        double bare = RunBareDriverFrame();
        if (!demo.ok || !empty.ok || bare < 0.0)
            return 1;
        bareFrame.push_back(bare);
        engineShare.push_back(demo.firstFrameMs - bare);
        firstFrame.push_back(demo.firstFrameMs);
        quitToExit.push_back(demo.quitToExitMs);
        emptyFrame.push_back(empty.frameMicroseconds);
    }
    fs::remove_all(folder);
    ReportMedian("launch to first presented frame (demo data)", "ms", firstFrame);
    ReportMedian("quit to process exit (demo data)", "ms", quitToExit);
    ReportMedian("empty frame, pacing off", "us", emptyFrame);
    ReportMedian("launch to one presented triangle (bare driver)", "ms", bareFrame);
    ReportMedian("engine's share (first frame less bare driver)", "ms", engineShare);
    return 0;
}
