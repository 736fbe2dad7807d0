// oxbel-levelsolve: plays generated levels' planned solutions in the real player, headless, and reports for each
// whether it was won within its three-star limit; a level that brings in an element is swept besides (ElementSweep.h):
// played with the element inert and a fan of aims whose shots fly straight or bounce once, which the game must judge
// lost once every shot is spent (for a target that takes two hits: each aim alone in a fresh level), the proof that
// the level needs its element.
// It builds one data folder whose only scene is the game scene (with the sweeps' level files and prefabs as extra
// resources), then, for each run, writes the player preferences that pick the level into a fresh home folder and
// runs the player with an event script that fires the shots: for a plan, a press on the aim plane, a drag to the
// finger point that aims the launcher along the planned line and a release; for a sweep, a tap a frame long every
// other frame.
//   oxbel-levelsolve --player <grimbly> --databuilder <oxbel-databuilder> --managed <Managed folder>
//                    --content <Content folder> --work <folder> [--jobs N]
//                    [--one-per-world] [--introducing] [<level name>...]
// --one-per-world plays the level of each world that brings in nothing and ends soonest, --introducing every level
// that brings in an element, and named levels are played besides; with neither it plays every level. A player is
// stopped once its level is won or lost; a plan fails when it is not won within its three-star limit, a sweep when
// it is not lost; either fails when a script throws or the player ends other than cleanly. Exits 0 when every run
// passed.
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
#include "Tools/LevelSolver/ElementSweep.h"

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
// A sweep's shot is spent once it has flown two legs, each at most the field's diagonal (under 1.4 s); the game
// judges the level lost 5 s after its last shot is spent, and a win shows a frame after the target falls.
const double kSweepWatchSeconds = 3.0 + 5.0 + 2.0;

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

// The level files a sweep plays, by resource name.
using SweepFiles = std::map<std::string, std::string>;

// A data folder with the game scene alone (under another name, so that the menu's rules do not ask for the menu),
// and the sweeps' level files and prefabs as resources.
bool BuildBundle(const Options& options, const LevelRules& rules, const GameLiterals& literals,
                 const SweepFiles& sweepFiles, const fs::path& bundle, std::string& error)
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
    for (const auto& [resource, text] : sweepFiles)
    {
        const std::string key = "levelsolve:" + resource;
        project["sharedAssets"].push_back(
            {{"class", "TextAsset"}, {"key", key}, {"fields", {{"m_Name", resource}, {"m_Script", text}}}});
        project["resources"][resource] = "@" + key;
    }
    if (!AddSweepPrefabs(project, rules, literals, error))
        return false;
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
    // A landscape pixel (px, py counted from the bottom) is touched at portrait point (py / 2, px / 2), to a
    // hundredth of a point: a finger a unit from the launcher still aims to a twentieth of a degree.
    const double px = 480 + kPixelsPerUnit * x, py = 320 + kPixelsPerUnit * y;
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f %.2f", py / 2, px / 2);
    return text;
}

// "1 shot", "2 shots".
std::string Count(int count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool FingerInside(double x, double y)
{
    return x >= kFingerLeft && x <= kFingerRight && y >= kFingerBottom && y <= kFingerTop;
}

// Where the finger is released to fire toward the aim: as far along the line as the aim plane allows, which makes
// the aim least sensitive to the touch's rounding, with the press the given offset away on the plane too.
LevelModel::Vec2 FingerFor(const LevelRules& rules, const LevelModel::Vec2& aim, double pressX, double pressY)
{
    double dx = aim.x - rules.launcher.x, dy = aim.y - rules.launcher.y;
    const double length = std::hypot(dx, dy);
    dx /= length, dy /= length;
    LevelModel::Vec2 finger;
    for (double distance = 30; distance >= 0.5; distance -= 0.125)
    {
        finger = {rules.launcher.x + dx * distance - kAimOffsetX, rules.launcher.y + dy * distance - kAimOffsetY};
        if (FingerInside(finger.x, finger.y) && FingerInside(finger.x + pressX, finger.y + pressY))
            break;
    }
    return finger;
}

// One run of the player: a level resource, the event script that fires its shots and what must come of it.
struct Run
{
    enum class Goal
    {
        WinWithinThreeStars, // a plan
        Win,                 // the level without its stopper, to a shot straight at the target
        Lose                 // a sweep
    };
    const GeneratedLevel* level;
    std::string label;    // the run's name in reports and its work folder
    std::string resource; // the level file played
    std::string events;
    Goal goal;
    std::string what;  // for a sweep: what it leaves out and fires
    std::string group; // the sweep of a target that takes two hits runs aim by aim: their common label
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

// When a run of the shots quits: a while after the last shot.
double QuitTime(const std::vector<PlannedShot>& shots)
{
    const std::vector<double> times = ShotTimes(shots);
    return (times.empty() ? kFirstShotSeconds : times.back()) + kSettleSeconds;
}

// The event script that fires the shots, each by a press, a drag and a release.
std::string ShotEvents(const LevelRules& rules, const std::vector<PlannedShot>& shots)
{
    std::ostringstream events;
    const std::vector<double> times = ShotTimes(shots);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        const LevelModel::Vec2 finger = FingerFor(rules, {shots[i].aimX, shots[i].aimY}, -1, 1);
        const std::string at = TouchAt(finger.x, finger.y);
        const double time = times[i];
        events << time << " touch 1 began " << TouchAt(finger.x - 1, finger.y + 1) << "\n"
               << time + 0.1 << " touch 1 moved " << at << "\n"
               << time + 0.2 << " touch 1 moved " << at << "\n"
               << time + kReleaseSeconds << " touch 1 ended " << at << "\n";
    }
    events << QuitTime(shots) << " quit\n";
    return events.str();
}

// The event script of a sweep: the aims, once for each of the given number of shot kinds, each fired by a tap that
// is pressed for one frame and released the next, in the middle of the frames' times; quits once the game has had
// time to judge the level after the last shot.
std::string SweepEvents(const LevelRules& rules, const std::vector<LevelModel::Vec2>& aims, int kinds)
{
    const double frame = 1.0 / 30;
    std::ostringstream events;
    events.precision(10);
    double time = kFirstShotSeconds + frame / 2;
    for (int kind = 0; kind < kinds; ++kind)
        for (const LevelModel::Vec2& aim : aims)
        {
            const LevelModel::Vec2 finger = FingerFor(rules, aim, 0, 0);
            const std::string at = TouchAt(finger.x, finger.y);
            events << time << " touch 1 began " << at << "\n" << time + frame << " touch 1 ended " << at << "\n";
            time += 2 * frame;
        }
    events << time + kSweepWatchSeconds << " quit\n";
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

// Whether the level controller logged the level lost: every shot of its list was fired and spent without a win.
bool WasLost(const std::string& output, const std::string& name)
{
    return output.find("Level " + name + " lost: ") != std::string::npos;
}

// The levels an option picks (with --one-per-world the level of each world whose plan ends soonest of those that
// bring in nothing, whose runs are their plans alone, else the first; with --introducing every level that brings in
// an element) and the named ones, in the levels' order; every level when neither an option nor a name picks any.
// False when a name is no level's.
bool ChooseLevels(const std::vector<GeneratedLevel>& levels, const Options& options,
                  std::vector<const GeneratedLevel*>& chosen, std::string& error)
{
    std::map<std::pair<int, int>, const GeneratedLevel*> perWorld;
    for (const GeneratedLevel& level : levels)
    {
        const GeneratedLevel*& pick = perWorld[{level.pack, level.world}];
        if (level.introduces.empty() && (!pick || QuitTime(level.plan) < QuitTime(pick->plan)))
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
// The resource names of a level's sweep and of its level without the stopper.
std::string SweepResource(const GeneratedLevel& level)
{
    return level.name + "Sweep";
}

std::string UnbarredResource(const GeneratedLevel& level)
{
    return level.name + "Unbarred";
}

// Plays levels in players running side by side and keeps the tally.
class LevelRunner
{
public:
    LevelRunner(const Options& options, const fs::path& work, const GameLiterals& literals, const LevelRules& rules)
        : m_Options(options), m_Work(work), m_Literals(literals), m_Rules(rules)
    {
    }

    // Plays the level's plan and, for a level that brings in an element, its sweep (resources named by
    // SweepResource and UnbarredResource).
    void Play(const GeneratedLevel& level, const ElementSweep* sweep)
    {
        Start(
            {&level, level.name, level.name, ShotEvents(m_Rules, level.plan), Run::Goal::WinWithinThreeStars, "", ""});
        if (!sweep)
            return;
        const std::string what = "with " + (sweep->inert.empty() ? "" : sweep->inert + ", ") +
                                 (sweep->impacts == 1 ? "every shot flying straight"
                                                      : "every shot flying straight or "
                                                        "bouncing once");
        if (sweep->aimByAim)
        {
            m_Groups[SweepResource(level)].aims = static_cast<int>(sweep->aims.size());
            for (size_t i = 0; i < sweep->aims.size(); ++i)
                Start({&level, SweepResource(level) + std::to_string(i), SweepResource(level),
                       SweepEvents(m_Rules, {sweep->aims[i]}, 1), Run::Goal::Lose,
                       what + " (aim " + std::to_string(i) + " alone)", SweepResource(level)});
        }
        else
            Start({&level, SweepResource(level), SweepResource(level), SweepEvents(m_Rules, sweep->aims, sweep->kinds),
                   Run::Goal::Lose,
                   what + ", " + Count(static_cast<int>(sweep->aims.size()), "aim") +
                       (sweep->kinds > 1 ? " of each shot kind" : ""),
                   ""});
        if (!sweep->unbarredFileText.empty())
            Start({&level, UnbarredResource(level), UnbarredResource(level),
                   ShotEvents(m_Rules, {{sweep->unbarredAim.x, sweep->unbarredAim.y, 0}}), Run::Goal::Win,
                   "without the stopper, a shot straight at the target", ""});
    }
    // Starts a player on the run once fewer than the allowed number run.
    void Start(const Run& run)
    {
        while (static_cast<int>(m_Running.size()) >= m_Options.jobs)
            Poll();
        const fs::path folder = m_Work / run.label;
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        std::ofstream(folder / "events.txt") << run.events;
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
    // Looks at each running player once, then pauses a moment. A player whose level was won or lost is stopped at
    // once: what follows (the bonus, the result or failure panel) is of no interest here. One that ended by itself
    // (its script quits after its shots) must have ended cleanly.
    void Poll()
    {
        for (auto it = m_Running.begin(); it != m_Running.end();)
        {
            const Run& run = it->run;
            const std::string output = ReadText(m_Work / run.label / "output.txt");
            const int shots = ShotsOfWin(output, run.resource);
            const bool ended = it->player.HasEnded();
            if (!ended && shots < 0 && !WasLost(output, run.resource))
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

    // stoppedOrSucceeded: the player was stopped after a win or a loss, or it exited with status 0; ending: how it
    // ended. A sweep passes only when the level was lost: then every one of its shots was fired and spent.
    void Judge(const Run& run, const std::string& output, int shots, bool stoppedOrSucceeded, const std::string& ending)
    {
        const GeneratedLevel& level = *run.level;
        const bool lost = WasLost(output, run.resource);
        std::string result = shots >= 0 ? "won with " + Count(shots, "shot") + " fired"
                             : lost     ? "lost once every shot was spent"
                                        : "not won";
        const bool thrown = output.find("Exception") != std::string::npos;
        const bool clean = stoppedOrSucceeded && !thrown;
        if (thrown)
            result += ", a script threw an exception";
        else if (!clean)
            result += ", the player " + ending;
        switch (run.goal)
        {
        case Run::Goal::WinWithinThreeStars:
            return Report(run, shots > 0 && shots <= level.threeStarLimit && clean,
                          result + " (plan " + Count(static_cast<int>(level.plan.size()), "shot") +
                              ", three stars up to " + std::to_string(level.threeStarLimit) + ")");
        case Run::Goal::Win:
            return Report(run, shots > 0 && clean, result + " " + run.what + " (must win: the stopper bars it)");
        case Run::Goal::Lose:
            break;
        }
        result += ", " + run.what + " (must not win: " + level.name + " needs " + level.introduces + ")";
        if (run.group.empty())
            return Report(run, lost && clean, result);
        // An aim of a sweep run aim by aim: the sweep is reported once, when its last aim is judged.
        Group& group = m_Groups[run.group];
        if (!(lost && clean) && group.firstFailure.empty())
            group.firstFailure = run.label + ": " + result;
        ++group.judged;
        if (group.judged < group.aims)
            return;
        Run whole = run;
        whole.label = run.group;
        Report(whole, group.firstFailure.empty(),
               group.firstFailure.empty()
                   ? "lost to each of " + Count(group.judged, "aim") + " fired alone " +
                         "into a fresh level (must not win: " + level.name + " needs " + level.introduces + ")"
                   : group.firstFailure);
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
    // A sweep run aim by aim: how many aims it fires, how many have been judged, the first that failed.
    struct Group
    {
        int aims = 0, judged = 0;
        std::string firstFailure;
    };
    std::map<std::string, Group> m_Groups;
    int m_Passed = 0, m_Failed = 0;
};
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-levelsolve",
         {"--player PATH --databuilder PATH --managed FOLDER --content FOLDER --work FOLDER [OPTION]... [LEVEL]..."},
         "Plays generated levels' planned solutions in the real player, headless, and reports for each whether it\n"
         "was won within its three-star limit, and sweeps each level that brings in an element: with the element\n"
         "inert, no aim of a fan whose shots fly straight or bounce once may win it. One level of each world\n"
         "(--one-per-world), those that bring in an element (--introducing) and the named levels, or all. Exit\n"
         "status 0 when every run passed.\n",
         {{"--player", "PATH", "the player (grimbly)"},
          {"--databuilder", "PATH", "the data builder that makes the levels' data folder"},
          {"--managed", "FOLDER", "the managed assemblies of a built data folder"},
          {"--content", "FOLDER", "the content description (Content/)"},
          {"--work", "FOLDER", "where the data folder, and each level's home and output, are written"},
          {"--jobs", "N", "players running side by side (default 1)"},
          {"--one-per-world", nullptr, "play the level of each world that brings in nothing and ends soonest"},
          {"--introducing", nullptr, "play every level that brings in an element, with its sweep"}}});
    Options options;
    if (!commandLine.Parse(argc, argv) || !ReadOptions(commandLine, options))
        return commandLine.GetExitStatus();
    GameLiterals literals;
    LevelRules rules;
    std::vector<GeneratedLevel> generated;
    std::string error;
    const fs::path work = fs::absolute(options.work);
    std::vector<const GeneratedLevel*> chosen;
    std::map<std::string, ElementSweep> sweeps;
    SweepFiles sweepFiles;
    bool ready = GenerateContentLevels(options, literals, rules, generated, error) &&
                 ChooseLevels(generated, options, chosen, error);
    for (const GeneratedLevel* level : chosen)
        if (ready && !level->introduces.empty())
        {
            ElementSweep& sweep = sweeps[level->name];
            ready = MakeElementSweep(rules, literals, *level, sweep, error);
            sweepFiles[SweepResource(*level)] = sweep.fileText;
            if (!sweep.unbarredFileText.empty())
                sweepFiles[UnbarredResource(*level)] = sweep.unbarredFileText;
        }
    if (!ready || !BuildBundle(options, rules, literals, sweepFiles, work / "Bundle", error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    LevelRunner runner(options, work, literals, rules);
    for (const GeneratedLevel* level : chosen)
    {
        auto sweep = sweeps.find(level->name);
        runner.Play(*level, sweep == sweeps.end() ? nullptr : &sweep->second);
    }
    return runner.Finish() ? 0 : 1;
}
