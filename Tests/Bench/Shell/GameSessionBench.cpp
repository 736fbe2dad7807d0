// Plays a session of the game (GameSession.events beside this file: the title, the first world, its level list,
// its first level won, the result panel, back to the level list, staying on the list as long before the level as
// after it) as a user would, and reports, as medians over several runs:
//   - paced at 30 frames a second, for each screen change the longest frame and the time spent in long frames
//     (over 50 ms), and the total of those over the session;
//   - pacing off, the level list's mean frame before the level was played and after it, and their ratio, with the
//     driver's rasterizer threads and with the driver drawing on the player's thread.
// The player prints every present with the time since the previous one (--report-frames) and the game logs each
// screen it shows; the lines are read as they arrive. A change's frames are those from half a second after the
// previous screen's line up to half a second after its own screen's line, so each stall is counted once,
// whether the new screen logs before or after the frame that loads it.
// Run from a Release build: build/release/Tests/Bench/Shell/GameSessionBench [runs]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Tests/Bench/Shell/PlayerProcess.h"

namespace
{
namespace fs = std::filesystem;

// The screens of the session in the order they show, each with the start of the line the game logs for it.
struct Screen
{
    const char* name;
    const char* line;
};
const Screen kScreens[] = {{"title", "Menu: title"},      {"worlds", "Menu: worlds"},
                           {"levels", "Menu: levels of"}, {"level", "Menu: level 0"},
                           {"result", "Result of level"}, {"levels again", "Menu: levels of"}};
const int kScreenCount = sizeof(kScreens) / sizeof(kScreens[0]);
const double kLongFrameMs = 50.0;
// Frames right after a screen shows still belong to the change that brought it.
const double kChangeTailMs = 500.0;

struct Frame
{
    BenchClock::time_point at;
    double ms;
};

struct Session
{
    bool ok = false;
    std::vector<Frame> frames;
    BenchClock::time_point screenAt[kScreenCount]{};
    BenchClock::time_point quitAt{};
};

Session PlaySession(const fs::path& home, bool isPacing)
{
    Session session;
    std::vector<std::string> arguments = {GRIMBLY_PATH,      "--headless",     "--bundle", OXBEL_GAME_BUNDLE_DIR,
                                          "--home",          home.string(),    "--events", OXBEL_SESSION_EVENTS,
                                          "--report-frames", "--report-timing"};
    if (!isPacing)
        arguments.push_back("--no-pacing");
    int next = 0;
    BenchClock::time_point exited =
        RunAndTimeLines(arguments,
                        [&](const std::string& line, BenchClock::time_point now)
                        {
                            int number = 0;
                            double ms = 0.0;
                            if (sscanf(line.c_str(), "grimbly: frame %d after %lf ms", &number, &ms) == 2)
                                session.frames.push_back(Frame{now, ms});
                            else if (line == "grimbly: quit requested")
                                session.quitAt = now;
                            else if (next < kScreenCount && line.rfind(kScreens[next].line, 0) == 0)
                                session.screenAt[next++] = now;
                        });
    session.ok =
        exited != BenchClock::time_point{} && next == kScreenCount && session.quitAt != BenchClock::time_point{};
    if (!session.ok)
        fprintf(stderr, "the session did not show all %d screens (%d seen)\n", kScreenCount, next);
    return session;
}

// The longest frame and the time in long frames of the frames that arrived in [from, to].
void MeasureChange(const Session& session, BenchClock::time_point from, BenchClock::time_point to, double& longest,
                   double& stalled)
{
    longest = 0.0;
    stalled = 0.0;
    for (const Frame& frame : session.frames)
    {
        if (frame.at <= from || frame.at > to)
            continue;
        longest = std::max(longest, frame.ms);
        if (frame.ms > kLongFrameMs)
            stalled += frame.ms;
    }
}

// The mean frame of the second half of the frames that arrived in (from, to), less the slowest tenth (the list's
// window before the level ends with the click's and the level load's frames); 0 when none did. The first half is
// left out: while the list moves in, and while the driver's rasterizer threads fill their queue, frames cost less.
// A mean, not a median: with the rasterizer's threads, frames alternate between a short and a long kind (every
// few frames the player waits for the threads to catch up), and a median jumps from one kind to the other.
double MeanSettledFrame(const Session& session, BenchClock::time_point from, BenchClock::time_point to)
{
    std::vector<double> window;
    for (const Frame& frame : session.frames)
        if (frame.at > from && frame.at < to)
            window.push_back(frame.ms);
    std::vector<double> settled(window.begin() + window.size() / 2, window.end());
    std::sort(settled.begin(), settled.end());
    settled.resize(settled.size() - settled.size() / 10);
    if (settled.empty())
        return 0.0;
    double sum = 0.0;
    for (double ms : settled)
        sum += ms;
    return sum / static_cast<double>(settled.size());
}

// The level list's frame before the level and after it in one session, and their ratio. Each run's pair is compared
// within its process: with the address space laid out at random, the same frame costs up to a fifth more or less
// from one process to the next.
struct ListFrames
{
    std::vector<double> before, after, ratio;

    void Add(const Session& session)
    {
        double beforeMs = MeanSettledFrame(session, session.screenAt[2], session.screenAt[3]);
        double afterMs = MeanSettledFrame(session, session.screenAt[5], session.quitAt);
        before.push_back(beforeMs);
        after.push_back(afterMs);
        ratio.push_back(beforeMs > 0.0 ? afterMs / beforeMs : 0.0);
    }

    void Report(const char* how) const
    {
        ReportMedian((std::string("level list before the level, ") + how + ": mean frame").c_str(), "ms", before);
        ReportMedian((std::string("level list after the level, ") + how + ": mean frame").c_str(), "ms", after);
        ReportMedian((std::string("level list after / before, ") + how).c_str(), "", ratio);
    }
};
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    const fs::path folder = fs::temp_directory_path() / ("oxbel-session-bench-" + std::to_string(getpid()));
    const auto tail =
        std::chrono::duration_cast<BenchClock::duration>(std::chrono::duration<double, std::milli>(kChangeTailMs));
    std::vector<double> longest[kScreenCount], stalled[kScreenCount], totalStalled;
    ListFrames listThreaded, listOneThread;
    for (int i = 0; i < runs; ++i)
    {
        // Every run starts from a fresh home folder: no progress, the same levels open.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Session paced = PlaySession(folder / "paced", true);
        Session unpaced = PlaySession(folder / "unpaced", false);
        // The same with the driver rasterizing on the player's thread: the frame's own work, whatever the
        // rasterizer's threads do.
        setenv("LP_NUM_THREADS", "0", 1);
        Session oneThread = PlaySession(folder / "one-thread", false);
        unsetenv("LP_NUM_THREADS");
        if (!paced.ok || !unpaced.ok || !oneThread.ok)
            return 1;
        double total = 0.0;
        for (int s = 1; s < kScreenCount; ++s)
        {
            double changeLongest, changeStalled;
            MeasureChange(paced, paced.screenAt[s - 1] + tail, paced.screenAt[s] + tail, changeLongest, changeStalled);
            longest[s].push_back(changeLongest);
            stalled[s].push_back(changeStalled);
            total += changeStalled;
        }
        totalStalled.push_back(total);
        listThreaded.Add(unpaced);
        listOneThread.Add(oneThread);
    }
    fs::remove_all(folder);
    for (int s = 1; s < kScreenCount; ++s)
    {
        std::string change = std::string(kScreens[s - 1].name) + " -> " + kScreens[s].name;
        ReportMedian((change + ": longest frame").c_str(), "ms", longest[s]);
        ReportMedian((change + ": time in frames over 50 ms").c_str(), "ms", stalled[s]);
    }
    ReportMedian("all changes: time in frames over 50 ms", "ms", totalStalled);
    listThreaded.Report("pacing off");
    listOneThread.Report("pacing off, one drawing thread");
    return 0;
}
