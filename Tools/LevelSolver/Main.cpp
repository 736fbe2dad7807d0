// oxbel-levelsolve: plays generated levels' planned solutions in the real player, headless, and reports for each
// whether it was won within its three-star limit. It builds one data folder whose only scene is the game scene,
// then, for each level, writes the player preferences that pick the level into a fresh home folder and runs the
// player with an event script that fires the plan's shots: a press on the aim plane, a drag to the finger point
// that aims the launcher along the planned line, a release.
//   oxbel-levelsolve --player <grimbly> --databuilder <oxbel-databuilder> --managed <Managed folder>
//                    --content <Content folder> --work <folder> [--jobs N] [--one-per-world | <level name>...]
// Without level names or --one-per-world it plays every level. Exits 0 when every level played was won so.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

// The game scene's camera shows 32 pixels a field unit around the origin of a 960 x 640 screen; the launcher
// aims 2 units left of and 1 above the finger; its aim plane spans x -12 to 15, y -10 to 7, so fingers stay a
// unit inside that.
const double kPixelsPerUnit = 32;
const double kAimOffsetX = -2, kAimOffsetY = 1;
const double kFingerLeft = -11, kFingerRight = 14, kFingerBottom = -9, kFingerTop = 6;
// The level's intro runs before the launcher takes aim; shots go this far apart, and the run ends this long
// after the last one.
const double kFirstShotSeconds = 4.0;
const double kShotGapSeconds = 2.0;
const double kSettleSeconds = 7.0;

struct Options
{
    std::string player, databuilder, managed, content, work;
    int jobs = 1;
    bool onePerWorld = false;
    std::vector<std::string> levels;
};

bool ReadOptions(int argc, char** argv, Options& options)
{
    std::map<std::string, std::string*> texts = {{"--player", &options.player}, {"--databuilder", &options.databuilder},
                                                 {"--managed", &options.managed}, {"--content", &options.content},
                                                 {"--work", &options.work}};
    for (int i = 1; i < argc; ++i)
    {
        std::string argument = argv[i];
        if (texts.count(argument) && i + 1 < argc)
            *texts[argument] = argv[++i];
        else if (argument == "--jobs" && i + 1 < argc)
            options.jobs = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--one-per-world")
            options.onePerWorld = true;
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            options.levels.push_back(argument);
    }
    return !options.player.empty() && !options.databuilder.empty() && !options.managed.empty() &&
           !options.content.empty() && !options.work.empty();
}

pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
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
    pid_t pid = Spawn({options.databuilder, "--game", description.string(), (bundle / "Data").string()}, bundle / "build.log");
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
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

// The event script that fires the plan: the finger goes as far along the planned line as the aim plane allows,
// which makes the aim least sensitive to the touch points' rounding.
std::string PlanEvents(const LevelRules& rules, const GeneratedLevel& level)
{
    std::ostringstream events;
    double time = kFirstShotSeconds - kShotGapSeconds;
    for (const PlannedShot& shot : level.plan)
    {
        time = std::max(time + kShotGapSeconds, kFirstShotSeconds + shot.notBefore);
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
        events << time << " touch 1 began " << TouchAt(fingerX - 1, fingerY + 1) << "\n"
               << time + 0.1 << " touch 1 moved " << finger << "\n"
               << time + 0.2 << " touch 1 moved " << finger << "\n"
               << time + 0.3 << " touch 1 ended " << finger << "\n";
    }
    events << time + kSettleSeconds << " quit\n";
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
    defaults.SetString(literals.Text("preferences.packSuffix"), level.pack == 0 ? "" : literals.Text("leaderboards.packSuffix"));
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

// The named levels, or with --one-per-world each world's level that brings in its last element (the first level
// of a world that brings in none), or else all of them.
std::vector<const GeneratedLevel*> ChooseLevels(const GameContent& content, const Options& options)
{
    std::vector<const GeneratedLevel*> chosen;
    std::map<std::pair<int, int>, const GeneratedLevel*> perWorld;
    for (const GeneratedLevel& level : content.levels)
    {
        const GeneratedLevel*& pick = perWorld[{level.pack, level.world}];
        if (!pick || !level.introduces.empty())
            pick = &level;
        if (!options.onePerWorld &&
            (options.levels.empty() || std::find(options.levels.begin(), options.levels.end(), level.name) != options.levels.end()))
            chosen.push_back(&level);
    }
    if (options.onePerWorld)
        for (const auto& [world, level] : perWorld)
            chosen.push_back(level);
    return chosen;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ReadOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: %s --player <grimbly> --databuilder <tool> --managed <folder> --content <folder> "
                             "--work <folder> [--jobs N] [--one-per-world | <level name>...]\n", argv[0]);
        return 2;
    }
    GameContent content;
    std::string error;
    const fs::path work = fs::absolute(options.work);
    if (!GenerateGameContent((fs::path(options.content) / "Game").string(), content, error) ||
        !BuildBundle(options, work / "Bundle", error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    LevelRules rules;
    std::ifstream recipe(fs::path(options.content) / "Game" / "Levels.json");
    if (!rules.Read(nlohmann::json::parse(recipe, nullptr, false, true), error))
    {
        std::fprintf(stderr, "%s: Levels.json: %s\n", argv[0], error.c_str());
        return 1;
    }
    const std::vector<const GeneratedLevel*> levels = ChooseLevels(content, options);
    std::map<pid_t, const GeneratedLevel*> running;
    int passed = 0, failed = 0;
    auto finish = [&](pid_t pid) {
        const GeneratedLevel& level = *running[pid];
        running.erase(pid);
        const std::string output = ReadText(work / level.name / "output.txt");
        const int shots = ShotsOfWin(output, level.name);
        const bool won = shots > 0 && shots <= level.threeStarLimit;
        std::printf("%s %s: %s (plan %zu shots, three stars up to %d)\n", won ? "PASS" : "FAIL", level.name.c_str(),
                    shots < 0 ? "not won" : ("won with " + std::to_string(shots) + " shots").c_str(), level.plan.size(),
                    level.threeStarLimit);
        std::fflush(stdout);
        (won ? passed : failed)++;
    };
    for (const GeneratedLevel* level : levels)
    {
        while (static_cast<int>(running.size()) >= options.jobs)
            finish(wait(nullptr));
        const fs::path folder = work / level->name;
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        std::ofstream(folder / "events.txt") << PlanEvents(rules, *level);
        if (!WritePreferences(content.literals, *level, folder / "home"))
        {
            std::printf("FAIL %s: the preferences could not be written\n", level->name.c_str());
            ++failed;
            continue;
        }
        pid_t pid = Spawn({options.player, "--headless", "--bundle", (work / "Bundle").string(), "--home",
                           (folder / "home").string(), "--events", (folder / "events.txt").string()},
                          folder / "output.txt");
        if (pid < 0)
        {
            std::printf("FAIL %s: the player could not be started\n", level->name.c_str());
            ++failed;
            continue;
        }
        running[pid] = level;
    }
    while (!running.empty())
        finish(wait(nullptr));
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
