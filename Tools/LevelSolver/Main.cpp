// oxbel-levelsolve: plays generated levels' planned solutions in the real player, headless, and reports for each
// whether it was won within its three-star limit. It builds one data folder whose only scene is the game scene,
// then, for each level, writes the player preferences that pick the level into a fresh home folder and runs the
// player with an event script that fires the plan's shots: a press on the aim plane, a drag to the finger point
// that aims the launcher along the planned line, a release.
//   oxbel-levelsolve --player <grimbly> --databuilder <oxbel-databuilder> --managed <Managed folder>
//                    --content <Content folder> --work <folder> [--jobs N] [--one-per-world | <level name>...]
// Without level names or --one-per-world it plays every level; --one-per-world plays the level of each world that
// ends soonest. A player is stopped once its level is won; a level fails when it is not won within its three-star
// limit, when a script throws or when the player ends other than cleanly. Exits 0 when every level played passed.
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
// is logged 1 s after the last target falls.
const double kFirstShotSeconds = 3.0;
const double kShotGapSeconds = 2.0;
const double kSettleSeconds = 5.0;

struct Options
{
    std::string player, databuilder, managed, content, work;
    int jobs = 1;
    bool onePerWorld = false;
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
    options.levels = commandLine.GetOperands();
    return commandLine.ReadInteger("--jobs", 1, 256, options.jobs);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data folder with the game scene alone (under another name, so that the menu's rules do not ask for the menu).
bool BuildBundle(const Options& options, const fs::path& bundle, std::string& error)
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

bool FingerInside(double x, double y)
{
    return x >= kFingerLeft && x <= kFingerRight && y >= kFingerBottom && y <= kFingerTop && x - 1 >= kFingerLeft &&
           y + 1 <= kFingerTop;
}

// When each of the plan's shots is fired, in seconds of the event script.
std::vector<double> ShotTimes(const GeneratedLevel& level)
{
    std::vector<double> times;
    double time = kFirstShotSeconds - kShotGapSeconds;
    for (const PlannedShot& shot : level.plan)
        times.push_back(time = std::max(time + kShotGapSeconds, kFirstShotSeconds + shot.notBefore));
    return times;
}

// When the run of a level's plan quits.
double QuitTime(const GeneratedLevel& level)
{
    const std::vector<double> times = ShotTimes(level);
    return (times.empty() ? kFirstShotSeconds : times.back()) + kSettleSeconds;
}

// The event script that fires the plan: the finger goes as far along the planned line as the aim plane allows,
// which makes the aim least sensitive to the touch points' rounding.
std::string PlanEvents(const LevelRules& rules, const GeneratedLevel& level)
{
    std::ostringstream events;
    const std::vector<double> times = ShotTimes(level);
    for (size_t i = 0; i < level.plan.size(); ++i)
    {
        const PlannedShot& shot = level.plan[i];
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
               << time + 0.3 << " touch 1 ended " << finger << "\n";
    }
    events << QuitTime(level) << " quit\n";
    return events.str();
}

// Picks the level in the home folder's preferences, as the menu does before it opens the game scene.
bool WritePreferences(const GameLiterals& literals, const GeneratedLevel& level, const fs::path& home)
{
    fs::create_directories(home / "Documents");
    UserDefaults& defaults = UserDefaults::Standard();
    if (!defaults.Open((home / "Documents" / "PlayerPrefs").string()))
        return false;
    defaults.RemoveAll();
    defaults.SetString(literals.Text("preferences.levelName"), level.name);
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

// The named levels, or with --one-per-world the level of each world whose run ends soonest (of those, the one
// that brings in the latest element, else the first), or else all of them.
std::vector<const GeneratedLevel*> ChooseLevels(const std::vector<GeneratedLevel>& levels, const Options& options)
{
    std::vector<const GeneratedLevel*> chosen;
    std::map<std::pair<int, int>, const GeneratedLevel*> perWorld;
    for (const GeneratedLevel& level : levels)
    {
        const GeneratedLevel*& pick = perWorld[{level.pack, level.world}];
        if (!pick || QuitTime(level) < QuitTime(*pick) ||
            (QuitTime(level) == QuitTime(*pick) && !level.introduces.empty()))
            pick = &level;
        if (!options.onePerWorld && (options.levels.empty() || std::find(options.levels.begin(), options.levels.end(),
                                                                         level.name) != options.levels.end()))
            chosen.push_back(&level);
    }
    if (options.onePerWorld)
        for (const auto& [world, level] : perWorld)
            chosen.push_back(level);
    return chosen;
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

    // Starts a player on the level once fewer than the allowed number run.
    void Play(const GeneratedLevel& level)
    {
        while (static_cast<int>(m_Running.size()) >= m_Options.jobs)
            Poll();
        const fs::path folder = m_Work / level.name;
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        std::ofstream(folder / "events.txt") << PlanEvents(m_Rules, level);
        if (!WritePreferences(m_Literals, level, folder / "home"))
            return Report(level, false, "the preferences could not be written");
        // Headless, game time advances a frame per frame whatever the pace, so waiting between frames gains nothing.
        Running running{ChildProcess(), &level};
        if (!running.player.Start({m_Options.player, "--headless", "--no-pacing", "--bundle",
                                   (m_Work / "Bundle").string(), "--home", (folder / "home").string(), "--events",
                                   (folder / "events.txt").string()},
                                  folder / "output.txt"))
            return Report(level, false, "the player could not be started");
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
            const GeneratedLevel& level = *it->level;
            const std::string output = ReadText(m_Work / level.name / "output.txt");
            const int shots = ShotsOfWin(output, level.name);
            const bool ended = it->player.HasEnded();
            if (!ended && shots < 0)
            {
                ++it;
                continue;
            }
            it->player.Kill();
            Judge(level, output, shots, !ended || it->player.Succeeded(), it->player.DescribeEnd());
            it = m_Running.erase(it);
        }
        if (!m_Running.empty())
            usleep(100 * 1000);
    }

    // stoppedOrSucceeded: the player was stopped after a win, or it exited with status 0; ending: how it ended.
    void Judge(const GeneratedLevel& level, const std::string& output, int shots, bool stoppedOrSucceeded,
               const std::string& ending)
    {
        std::string result = shots < 0 ? "not won" : "won with " + std::to_string(shots) + " shots";
        const bool thrown = output.find("Exception") != std::string::npos;
        const bool clean = stoppedOrSucceeded && !thrown;
        if (thrown)
            result += ", a script threw an exception";
        else if (!clean)
            result += ", the player " + ending;
        Report(level, shots > 0 && shots <= level.threeStarLimit && clean,
               result + " (plan " + std::to_string(level.plan.size()) + " shots, three stars up to " +
                   std::to_string(level.threeStarLimit) + ")");
    }

    void Report(const GeneratedLevel& level, bool passed, const std::string& result)
    {
        std::printf("%s %s: %s%s\n", passed ? "PASS" : "FAIL", level.name.c_str(), result.c_str(),
                    passed ? "" : (", see " + (m_Work / level.name).string()).c_str());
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
        const GeneratedLevel* level;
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
         "was won within its three-star limit: the named levels, one of each world (--one-per-world) or all.\n"
         "Exit status 0 when every level played passed.\n",
         {{"--player", "PATH", "the player (grimbly)"},
          {"--databuilder", "PATH", "the data builder that makes the levels' data folder"},
          {"--managed", "FOLDER", "the managed assemblies of a built data folder"},
          {"--content", "FOLDER", "the content description (Content/)"},
          {"--work", "FOLDER", "where the data folder, and each level's home and output, are written"},
          {"--jobs", "N", "players running side by side (default 1)"},
          {"--one-per-world", nullptr, "play the level of each world that ends soonest"}}});
    Options options;
    if (!commandLine.Parse(argc, argv) || !ReadOptions(commandLine, options))
        return commandLine.GetExitStatus();
    GameLiterals literals;
    LevelRules rules;
    std::vector<GeneratedLevel> generated;
    std::string error;
    const fs::path work = fs::absolute(options.work);
    if (!GenerateContentLevels(options, literals, rules, generated, error) ||
        !BuildBundle(options, work / "Bundle", error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    LevelRunner runner(options, work, literals, rules);
    for (const GeneratedLevel* level : ChooseLevels(generated, options))
        runner.Play(*level);
    return runner.Finish() ? 0 : 1;
}
