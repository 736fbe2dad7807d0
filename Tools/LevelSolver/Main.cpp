// oxbel-levelsolve: plays generated levels' planned solutions in the real player, headless, and reports for each
// whether it was won within its three-star limit; a level that brings in an element is played a second time
// without it (its counter-play: the level without the element and the plan, or the level and the shots of a player
// who leaves the element out), which must not win (a single hit on a target that takes two: not until the shot has
// passed the target): the proof that the level needs its element. It builds one data folder whose only scene is the
// game scene (with the counter-plays' level files as extra resources), then, for each run, writes the player
// preferences that pick the level into a fresh home folder and runs the player with an event script that fires the
// shots: a press on the aim plane, a drag to the finger point that aims the launcher along the planned line, a
// release.
//   oxbel-levelsolve --player <grimbly> --databuilder <oxbel-databuilder> --managed <Managed folder>
//                    --content <Content folder> --work <folder> [--jobs N]
//                    [--one-per-world] [--introducing] [<level name>...]
// --one-per-world plays the level of each world that ends soonest, --introducing every level that brings in an
// element, and named levels are played besides; with neither it plays every level. A player is stopped once its
// level is won; a plan fails when it is not won within its three-star limit, a counter-play when it wins; either
// fails when a script throws or the player ends other than cleanly. Exits 0 when every run passed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/AppKit/UserDefaults.h"
#include "Tools/Common/ChildProcess.h"
#include "Tools/Common/ToolCommandLine.h"
#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelGenerator.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
namespace fs = std::filesystem;

// The game scene's camera shows 32 pixels a field unit around the origin of a 960 x 640 screen; the launcher
// aims 2 units left of and 1 above the finger; its aim plane spans x -12 to 15, y -10 to 7, so fingers stay a
// unit inside that.
const double kPixelsPerUnit = 32;
const double kAimOffsetX = -2, kAimOffsetY = 1;
const double kFingerLeft = -11, kFingerRight = 14, kFingerBottom = -9, kFingerTop = 6;
// The level's intro takes 1.5 s of game time before the launcher takes aim; shots go this far apart, and the run
// ends this long after the last one is released: a shot crosses the field with a bounce in under 3 s and the win
// is logged a frame after the last target falls.
const double kFirstShotSeconds = 3.0;
const double kShotGapSeconds = 2.0;
const double kSettleSeconds = 5.0;
// A shot leaves the launcher when the finger lifts, this long after it touched.
const double kReleaseSeconds = 0.3;

struct Options
{
    std::string player, databuilder, managed, content, work;
    int jobs = 1;
    bool onePerWorld = false;
    bool introducing = false;
    std::vector<std::string> levels;
};

// Fills options from the command line; false when it is wrong (the fault told).
bool ReadOptions(ToolCommandLine& commandLine, Options& options)
{
    const std::vector<std::pair<std::string, std::string*>> paths = {{"--player", &options.player},
                                                                     {"--databuilder", &options.databuilder},
                                                                     {"--managed", &options.managed},
                                                                     {"--content", &options.content},
                                                                     {"--work", &options.work}};
    for (const auto& [name, path] : paths)
        if ((*path = commandLine.Get(name)).empty())
            return commandLine.Fail("missing " + name), false;
    options.onePerWorld = commandLine.Has("--one-per-world");
    options.introducing = commandLine.Has("--introducing");
    options.levels = commandLine.GetOperands();
    return commandLine.ReadInteger("--jobs", 1, 256, options.jobs);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The resource name under which a level's counter-play file is added to the solver's data folder.
std::string CounterPlayResource(const GeneratedLevel& level)
{
    return level.name + "Without";
}

// A data folder with the game scene alone (under another name, so that the menu's rules do not ask for the menu),
// and the counter-plays' level files as resources.
bool BuildBundle(const Options& options, const std::vector<GeneratedLevel>& levels, const fs::path& bundle,
                 std::string& error)
{
    std::ifstream in(fs::path(options.content) / "Project.json");
    nlohmann::json project = nlohmann::json::parse(in, nullptr, false, true);
    if (project.is_discarded() || !project.contains("gameScenes"))
        return error = options.content + "/Project.json: no game scenes", false;
    nlohmann::json scenes = nlohmann::json::array();
    for (nlohmann::json scene : project["gameScenes"])
        if (scene.value("name", "").find("/Game.scene") != std::string::npos)
            scenes.push_back((scene["name"] = "Assets/Scenes/Solve.scene", scene));
    if (scenes.size() != 1)
        return error = "the content has no game scene", false;
    project["gameScenes"] = scenes;
    project["game"] = (fs::absolute(options.content) / project["game"].get<std::string>()).string();
    for (const GeneratedLevel& level : levels)
        if (!level.withoutElement.fileText.empty())
        {
            const std::string key = "levelsolve:" + level.name;
            project["sharedAssets"].push_back(
                {{"class", "TextAsset"},
                 {"key", key},
                 {"fields", {{"m_Name", CounterPlayResource(level)}, {"m_Script", level.withoutElement.fileText}}}});
            project["resources"][CounterPlayResource(level)] = "@" + key;
        }
    fs::remove_all(bundle);
    fs::create_directories(bundle / "Data");
    fs::copy(options.managed, bundle / "Data" / "Managed", fs::copy_options::recursive);
    const fs::path description = bundle / "project.json";
    std::ofstream(description) << project.dump();
    ChildProcess builder;
    if (builder.Start({options.databuilder, "--game", description.string(), (bundle / "Data").string()},
                      bundle / "build.log"))
        builder.Wait();
    if (!builder.Succeeded())
        return error = "the data builder failed:\n" + ReadText(bundle / "build.log"), false;
    return true;
}

std::string TouchAt(double x, double y)
{
    // A landscape pixel (px, py counted from the bottom) is touched at portrait point (py / 2, px / 2).
    const double px = 480 + kPixelsPerUnit * x, py = 320 + kPixelsPerUnit * y;
    return std::to_string(std::lround(py / 2)) + " " + std::to_string(std::lround(px / 2));
}

// "1 shot", "2 shots".
std::string Count(int count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool FingerInside(double x, double y)
{
    return x >= kFingerLeft && x <= kFingerRight && y >= kFingerBottom && y <= kFingerTop && x - 1 >= kFingerLeft &&
           y + 1 <= kFingerTop;
}

// One run of the player: a level resource, the shots fired and whether they must win it.
struct Run
{
    const GeneratedLevel* level;
    std::string label;    // the run's name in reports and its work folder
    std::string resource; // the level file played
    const std::vector<PlannedShot>* shots;
    bool mustWin;
    double watchSeconds; // CounterPlay::watchSeconds; 0 for a plan
};

// When each shot is fired, in seconds of the event script.
std::vector<double> ShotTimes(const std::vector<PlannedShot>& shots)
{
    std::vector<double> times;
    double time = kFirstShotSeconds - kShotGapSeconds;
    for (const PlannedShot& shot : shots)
        times.push_back(time = std::max(time + kShotGapSeconds, kFirstShotSeconds + shot.notBefore));
    return times;
}

// When a run of the shots quits: a while after the last shot, or as long after its release as the run is watched.
double QuitTime(const std::vector<PlannedShot>& shots, double watchSeconds = 0)
{
    const std::vector<double> times = ShotTimes(shots);
    const double last = times.empty() ? kFirstShotSeconds : times.back();
    return last + (watchSeconds > 0 ? kReleaseSeconds + watchSeconds : kSettleSeconds);
}

// The event script that fires the shots: the finger goes as far along the planned line as the aim plane allows,
// which makes the aim least sensitive to the touch points' rounding.
std::string ShotEvents(const LevelRules& rules, const std::vector<PlannedShot>& shots, double watchSeconds)
{
    std::ostringstream events;
    const std::vector<double> times = ShotTimes(shots);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        const PlannedShot& shot = shots[i];
        double dx = shot.aimX - rules.launcher.x, dy = shot.aimY - rules.launcher.y;
        const double length = std::hypot(dx, dy);
        dx /= length, dy /= length;
        double fingerX = 0, fingerY = 0;
        for (double distance = 30; distance >= 1; distance -= 0.125)
        {
            fingerX = rules.launcher.x + dx * distance - kAimOffsetX;
            fingerY = rules.launcher.y + dy * distance - kAimOffsetY;
            if (FingerInside(fingerX, fingerY))
                break;
        }
        const std::string finger = TouchAt(fingerX, fingerY);
        const double time = times[i];
        events << time << " touch 1 began " << TouchAt(fingerX - 1, fingerY + 1) << "\n"
               << time + 0.1 << " touch 1 moved " << finger << "\n"
               << time + 0.2 << " touch 1 moved " << finger << "\n"
               << time + kReleaseSeconds << " touch 1 ended " << finger << "\n";
    }
    events << QuitTime(shots, watchSeconds) << " quit\n";
    return events.str();
}

// Picks the level in the home folder's preferences, as the menu does before it opens the game scene; resource is
// the level file to play.
bool WritePreferences(const GameLiterals& literals, const GeneratedLevel& level, const std::string& resource,
                      const fs::path& home)
{
    fs::create_directories(home / "Documents");
    UserDefaults& defaults = UserDefaults::Standard();
    if (!defaults.Open((home / "Documents" / "PlayerPrefs").string()))
        return false;
    defaults.RemoveAll();
    defaults.SetString(literals.Text("preferences.levelName"), resource);
    defaults.SetInteger(literals.Text("preferences.levelNumber"), level.index + 1);
    defaults.SetString(literals.Text("preferences.worldName"), literals.GetWorlds()[static_cast<size_t>(level.world)]);
    defaults.SetString(literals.Text("preferences.packSuffix"),
                       level.pack == 0 ? "" : literals.Text("leaderboards.packSuffix"));
    return defaults.Synchronize();
}

// The shots a won level took, from the level controller's log line; -1 when it was not won.
int ShotsOfWin(const std::string& output, const std::string& name)
{
    const std::string marker = "Level " + name + " won: score ";
    size_t at = output.find(marker);
    if (at == std::string::npos)
        return -1;
    size_t shots = output.find("shots ", at);
    return shots == std::string::npos ? -1 : std::atoi(output.c_str() + shots + 6);
}

// The levels an option picks (with --one-per-world the level of each world whose run ends soonest, of those the
// one that brings in the latest element, else the first; with --introducing every level that brings in an element)
// and the named ones, in the levels' order; every level when neither an option nor a name picks any. False when a
// name is no level's.
bool ChooseLevels(const std::vector<GeneratedLevel>& levels, const Options& options,
                  std::vector<const GeneratedLevel*>& chosen, std::string& error)
{
    std::map<std::pair<int, int>, const GeneratedLevel*> perWorld;
    for (const GeneratedLevel& level : levels)
    {
        const GeneratedLevel*& pick = perWorld[{level.pack, level.world}];
        if (!pick || QuitTime(level.plan) < QuitTime(pick->plan) ||
            (QuitTime(level.plan) == QuitTime(pick->plan) && !level.introduces.empty()))
            pick = &level;
    }
    const bool all = !options.onePerWorld && !options.introducing && options.levels.empty();
    chosen.clear();
    for (const GeneratedLevel& level : levels)
    {
        const bool named = std::find(options.levels.begin(), options.levels.end(), level.name) != options.levels.end();
        if (all || named || (options.onePerWorld && perWorld[{level.pack, level.world}] == &level) ||
            (options.introducing && !level.introduces.empty()))
            chosen.push_back(&level);
    }
    for (const std::string& name : options.levels)
        if (std::none_of(levels.begin(), levels.end(), [&](const GeneratedLevel& level) { return level.name == name; }))
            return error = "no level is named " + name, false;
    return true;
}

bool ReadJson(const fs::path& path, nlohmann::json& value, std::string& error)
{
    std::ifstream in(path);
    value = nlohmann::json::parse(in, nullptr, false, true);
    return !value.is_discarded() || (error = path.string() + ": cannot be read as JSON", false);
}

// The levels as the content build makes them, from the level recipe and the game's literals alone.
bool GenerateContentLevels(const Options& options, GameLiterals& literals, LevelRules& rules,
                           std::vector<GeneratedLevel>& levels, std::string& error)
{
    const fs::path game = fs::path(options.content) / "Game";
    nlohmann::json literalTable, recipe;
    return ReadJson(game / "Literals.json", literalTable, error) && ReadJson(game / "Levels.json", recipe, error) &&
           literals.Load(literalTable, error) && rules.Read(recipe, error) &&
           GenerateLevels(recipe, literals, levels, error);
}
// Plays levels in players running side by side and keeps the tally.
class LevelRunner
{
public:
    LevelRunner(const Options& options, const fs::path& work, const GameLiterals& literals, const LevelRules& rules)
        : m_Options(options), m_Work(work), m_Literals(literals), m_Rules(rules)
    {
    }

    // Plays the level's plan and, for a level that brings in an element, its counter-play.
    void Play(const GeneratedLevel& level)
    {
        Start({&level, level.name, level.name, &level.plan, true, 0});
        const CounterPlay& without = level.withoutElement;
        if (!without.shots.empty())
            Start({&level, CounterPlayResource(level),
                   without.fileText.empty() ? level.name : CounterPlayResource(level), &without.shots, false,
                   without.watchSeconds});
    }
    // Starts a player on the run once fewer than the allowed number run.
    void Start(const Run& run)
    {
        while (static_cast<int>(m_Running.size()) >= m_Options.jobs)
            Poll();
        const fs::path folder = m_Work / run.label;
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        std::ofstream(folder / "events.txt") << ShotEvents(m_Rules, *run.shots, run.watchSeconds);
        if (!WritePreferences(m_Literals, *run.level, run.resource, folder / "home"))
            return Report(run, false, "the preferences could not be written");
        // Headless, game time advances a frame per frame whatever the pace, so waiting between frames gains nothing.
        Running running{ChildProcess(), run};
        if (!running.player.Start({m_Options.player, "--headless", "--no-pacing", "--bundle",
                                   (m_Work / "Bundle").string(), "--home", (folder / "home").string(), "--events",
                                   (folder / "events.txt").string()},
                                  folder / "output.txt"))
            return Report(run, false, "the player could not be started");
        m_Running.push_back(std::move(running));
    }

    // Waits for every player; true when every level played passed.
    bool Finish()
    {
        while (!m_Running.empty())
            Poll();
        std::printf("%d passed, %d failed\n", m_Passed, m_Failed);
        return m_Failed == 0 && m_Passed > 0;
    }

private:
    // Looks at each running player once, then pauses a moment. A player whose level was won is stopped at once:
    // what follows a win (the bonus, the result panel) is of no interest here. One that ended by itself (its
    // script quits after the plan) must have ended cleanly.
    void Poll()
    {
        for (auto it = m_Running.begin(); it != m_Running.end();)
        {
            const Run& run = it->run;
            const std::string output = ReadText(m_Work / run.label / "output.txt");
            const int shots = ShotsOfWin(output, run.resource);
            const bool ended = it->player.HasEnded();
            if (!ended && shots < 0)
            {
                ++it;
                continue;
            }
            it->player.Kill();
            Judge(run, output, shots, !ended || it->player.Succeeded(), it->player.DescribeEnd());
            it = m_Running.erase(it);
        }
        if (!m_Running.empty())
            usleep(100 * 1000);
    }

    // stoppedOrSucceeded: the player was stopped after a win, or it exited with status 0; ending: how it ended.
    void Judge(const Run& run, const std::string& output, int shots, bool stoppedOrSucceeded, const std::string& ending)
    {
        const GeneratedLevel& level = *run.level;
        std::string result = shots < 0 ? "not won" : "won with " + Count(shots, "shot");
        const bool thrown = output.find("Exception") != std::string::npos;
        const bool clean = stoppedOrSucceeded && !thrown;
        if (thrown)
            result += ", a script threw an exception";
        else if (!clean)
            result += ", the player " + ending;
        if (!run.mustWin)
        {
            char watched[64] = "";
            if (run.watchSeconds > 0)
                std::snprintf(watched, sizeof(watched), " within %.2f s of its release", run.watchSeconds);
            return Report(run, shots < 0 && clean,
                          result + " without " + level.withoutElement.what + watched + " (must not win: " + level.name +
                              " needs " + level.introduces + ")");
        }
        Report(run, shots > 0 && shots <= level.threeStarLimit && clean,
               result + " (plan " + Count(static_cast<int>(level.plan.size()), "shot") + ", three stars up to " +
                   std::to_string(level.threeStarLimit) + ")");
    }

    void Report(const Run& run, bool passed, const std::string& result)
    {
        std::printf("%s %s: %s%s\n", passed ? "PASS" : "FAIL", run.label.c_str(), result.c_str(),
                    passed ? "" : (", see " + (m_Work / run.label).string()).c_str());
        std::fflush(stdout);
        (passed ? m_Passed : m_Failed)++;
    }

    const Options& m_Options;
    fs::path m_Work;
    const GameLiterals& m_Literals;
    const LevelRules& m_Rules;
    struct Running
    {
        ChildProcess player;
        Run run;
    };
    std::vector<Running> m_Running;
    int m_Passed = 0, m_Failed = 0;
};
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-levelsolve",
         {"--player PATH --databuilder PATH --managed FOLDER --content FOLDER --work FOLDER [OPTION]... [LEVEL]..."},
         "Plays generated levels' planned solutions in the real player, headless, and reports for each whether it\n"
         "was won within its three-star limit, and each level that brings in an element a second time without it,\n"
         "which must not win: one level of each world (--one-per-world), those that bring in an element\n"
         "(--introducing) and the named levels, or all. Exit status 0 when every run passed.\n",
         {{"--player", "PATH", "the player (grimbly)"},
          {"--databuilder", "PATH", "the data builder that makes the levels' data folder"},
          {"--managed", "FOLDER", "the managed assemblies of a built data folder"},
          {"--content", "FOLDER", "the content description (Content/)"},
          {"--work", "FOLDER", "where the data folder, and each level's home and output, are written"},
          {"--jobs", "N", "players running side by side (default 1)"},
          {"--one-per-world", nullptr, "play the level of each world that ends soonest"},
          {"--introducing", nullptr, "play every level that brings in an element, with its proof"}}});
    Options options;
    if (!commandLine.Parse(argc, argv) || !ReadOptions(commandLine, options))
        return commandLine.GetExitStatus();
    GameLiterals literals;
    LevelRules rules;
    std::vector<GeneratedLevel> generated;
    std::string error;
    const fs::path work = fs::absolute(options.work);
    std::vector<const GeneratedLevel*> chosen;
    if (!GenerateContentLevels(options, literals, rules, generated, error) ||
        !ChooseLevels(generated, options, chosen, error) || !BuildBundle(options, generated, work / "Bundle", error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    LevelRunner runner(options, work, literals, rules);
    for (const GeneratedLevel* level : chosen)
        runner.Play(*level);
    return runner.Finish() ? 0 : 1;
}
