/*
 * Helpers for headless end-to-end tests of the player. They build temporary bundles from the demo
 * project through the data builder, seed preferences, and write event scripts of touches. They
 * also spawn the player with its output sent to a log file, optionally signal it once a given text
 * appears, and read back screenshots. SetUp gives each test a fresh folder, and every fixture
 * method writes into that folder (home, bundle, project.json, events.txt, output.txt), so SetUp
 * must run first. Spawning blocks until the child ends and returns its exit status or signal
 * together with the captured output.
 */
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/AppKit/UserDefaults.h"

extern char** environ;

const char* const kVirtualDisplayRunner = "xvfb-run";

// Walks PATH split on ':' and checks each folder for an executable of that name. Because the loop
// runs while start <= size, an empty segment (a trailing colon, or PATH unset) is also tried, and
// it resolves the name against the working directory.
bool HasProgram(const std::string& name)
{
    const char* path = getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();)
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (access((fs::path(folders.substr(start, end - start)) / name).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads only the PNG header through libpng's simplified API. On failure width and height are left
// untouched.
bool PngSize(const fs::path& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

// format is a PNG_FORMAT_* value, and a row stride of 0 means packed rows. For a 960 x 640 RGBA
// image, pixels takes 960 * 640 * 4 = 2,457,600 bytes. If the header cannot be read, picture is
// left unchanged.
bool ReadPicture(const fs::path& path, Picture& picture, uint32_t format)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = format;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(format));
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) != 0;
}

size_t Find(const std::string& text, const std::string& part, size_t from)
{
    return text.find(part, from);
}

// Green means g beats r by more than 30 and b by more than 10. For example, (100, 140, 120)
// passes, but (100, 130, 100) fails because 130 is not above 130.
bool Green(int r, int g, int b)
{
    return g > r + 30 && g > b + 10;
}

fs::path GameClipFolder()
{
    return fs::path(OXBEL_GAME_BUNDLE_DIR) / "ContentImages" / "Game" / "Sounds";
}

// The game's preference keys and texts, as the scripts have them.
nlohmann::json GameLiteralsFile()
{
    std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Game/Literals.json");
    return nlohmann::json::parse(input);
}

// Returns the lowercase hex MD5, 32 characters for the 16-byte digest. pair holds two digits plus
// the terminator.
std::string Md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Documents is created first so that the store at home/Documents/PlayerPrefs can be opened.
// Nothing reaches the disk until Synchronize, which runs after seed.
testing::AssertionResult SeedPreferences(const fs::path& home, const std::function<void(UserDefaults&)>& seed)
{
    fs::create_directories(home / "Documents");
    UserDefaults preferences;
    if (!preferences.Open((home / "Documents" / "PlayerPrefs").string()))
        return testing::AssertionFailure() << "the preferences of " << home << " cannot be opened";
    seed(preferences);
    return preferences.Synchronize() ? testing::AssertionSuccess()
                                     : testing::AssertionFailure() << "the preferences cannot be written";
}

int ProtectedInt(const UserDefaults& preferences, const std::string& key)
{
    std::string text;
    // The store keeps the value under the MD5 hex of the key, as text XORed with kProtectedMask. A
    // missing key gives 0.
    return preferences.TryGetString(Md5Hex(key), text) ? std::stoi(text) ^ kProtectedMask : 0;
}

std::string DemoLevelLines(const std::string& output)
{
    std::string lines;
    // Each match contributes the text from "Demo level " to the end of its line, followed by '|'.
    // For example, "x\nDemo level 1 ok\nDemo level 2 ok" gives "Demo level 1 ok|Demo level 2 ok|".
    // If the last match has no newline, it runs to the end of the output.
    for (size_t at = output.find("Demo level "); at != std::string::npos; at = output.find("Demo level ", at + 1))
        lines += output.substr(at, output.find('\n', at) - at) + "|";
    return lines;
}

std::string TouchPoint(double x, double y)
{
    // Coordinates are halved and rounded, and y is written before x. For example, x = 512 and y =
    // 256 give "128 256".
    return std::to_string(static_cast<int>(std::lround(y / 2.0))) + " " +
           std::to_string(static_cast<int>(std::lround(x / 2.0)));
}

std::string TouchAt(double seconds, const char* phase, double x, double y)
{
    // x and y count 32-unit steps from the centre (480, 320) of the 960 x 640 screen. For example,
    // TouchAt(1.5, "began", 1, -2) yields "1.500000 touch 1 began 128 256".
    return std::to_string(seconds) + " touch 1 " + phase + " " + TouchPoint(480.0 + 32.0 * x, 320.0 + 32.0 * y) + "\n";
}

std::string TapAt(double seconds, double x, double y)
{
    // The release comes 0.1 s after the press, at the same point.
    return TouchAt(seconds, "began", x, y) + TouchAt(seconds + 0.1, "ended", x, y);
}

std::string LineFrom(const std::string& output, const std::string& part)
{
    size_t at = output.find(part);
    // Returns the first line containing part, taken from the match onward, or an empty string if
    // part never occurs.
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

void GrimblyHeadlessTest::SetUp()
{
    // The pid and the test name keep concurrent runs and different tests out of each other's
    // folders. remove_all clears anything left by an earlier run that had the same pid and test.
    m_Folder = fs::temp_directory_path() / ("grimbly-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder / "home");
}

ProcessResult GrimblyHeadlessTest::Start(std::vector<std::string> arguments, const std::string& killAtLine,
                                         int killSignal)
{
    // An empty killAtLine lets the player run to its own exit.
    return Spawn(PlayerCommand(arguments), killAtLine, killSignal);
}

std::vector<std::string> GrimblyHeadlessTest::PlayerCommand(const std::vector<std::string>& arguments) const
{
    // Headless, the game's clock advances by one paced frame per frame, so waiting between frames would only
    // make the run longer.
    std::vector<std::string> command = {GRIMBLY_PATH, "--headless", "--no-pacing", "--home",
                                        (m_Folder / "home").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Runs the player with a window on a virtual display of its own.
ProcessResult GrimblyHeadlessTest::StartWindowed(std::vector<std::string> arguments)
{
    // xvfb-run's -a picks a free display number. This command omits --headless and --no-pacing, so
    // the player opens a real window and paces its frames.
    arguments.insert(arguments.begin(),
                     {kVirtualDisplayRunner, "-a", GRIMBLY_PATH, "--home", (m_Folder / "home").string()});
    return Spawn(arguments);
}

// A process that an interruption did not end goes on for ever (a quit signal that got lost, for instance): after
// a bound far above a sanitized player's clean-up on a loaded machine it is killed, and the test sees SIGKILL.
static void WaitForInterruptedExit(pid_t child, int& status)
{
    // 2400 polls of 100 ms give the 240 s bound.
    const int kPolls = 240 * 10;
    for (int poll = 0; poll < kPolls; ++poll)
    {
        // waitpid returns the pid once the child ends, or -1 on error; either way the wait stops.
        if (waitpid(child, &status, WNOHANG) != 0)
            return;
        usleep(100000);
    }
    ADD_FAILURE() << "the interrupted process did not end within 240 s";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

ProcessResult GrimblyHeadlessTest::Spawn(std::vector<std::string> arguments, const std::string& killAtLine,
                                         int killSignal)
{
    Interruption interruption;
    interruption.atLine = killAtLine;
    // With no line to watch, send stays empty and SpawnInterrupted simply blocks until the child
    // exits.
    if (!killAtLine.empty())
        interruption.send = [killSignal](pid_t child) { kill(child, killSignal); };
    return SpawnInterrupted(std::move(arguments), interruption);
}

ProcessResult GrimblyHeadlessTest::SpawnInterrupted(std::vector<std::string> arguments,
                                                    const Interruption& interruption)
{
    fs::path log = m_Folder / "output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout goes to the log, truncated, and stderr is then duplicated onto it, so both streams
    // interleave in one file that the watcher can reread.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals listed in startBlocked are masked in the child from its first instruction, so they
    // stay pending until the child unblocks them.
    if (!interruption.startBlocked.empty())
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int blockedSignal : interruption.startBlocked)
            sigaddset(&blocked, blockedSignal);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    std::vector<char*> argv;
    // argv points into the strings of arguments, which is why arguments is taken by value and must
    // outlive the spawn.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ProcessResult run;
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0], so a bare name such as the virtual display runner is
    // found.
    int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        // On failure the default-constructed result is returned.
        ADD_FAILURE() << "cannot start " << arguments[0];
        return run;
    }
    int status = 0;
    if (!interruption.send)
        waitpid(child, &status, 0);
    else
        while (waitpid(child, &status, WNOHANG) == 0)
        {
            // The whole log is reread every 20 ms. atLine matches anywhere in the output, not only
            // as a whole line, and the signal is sent just once.
            if (ReadFile(log).find(interruption.atLine) != std::string::npos)
            {
                interruption.send(child);
                WaitForInterruptedExit(child, status);
                break;
            }
            usleep(20000);
        }
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    // The log is read only after the child has ended, so it holds all of its output.
    run.output = ReadFile(log);
    return run;
}

// A bundle whose Data folder has the build's assemblies and, when asked, a copy of its data files.
fs::path GrimblyHeadlessTest::MakeBundle(bool withDataFiles)
{
    fs::path data = m_Folder / "bundle" / "Data";
    fs::create_directories(data);
    // Only the Managed assemblies are copied by default. Data files are added only on request, as
    // flat copies of the regular files at the top of the data folder.
    fs::copy(fs::path(OXBEL_DATA_DIR) / "Managed", data / "Managed", fs::copy_options::recursive);
    if (withDataFiles)
        for (const fs::directory_entry& entry : fs::directory_iterator(OXBEL_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), data / entry.path().filename());
    return m_Folder / "bundle";
}

std::string GrimblyHeadlessTest::WriteEvents(const std::string& text)
{
    fs::path path = m_Folder / "events.txt";
    std::ofstream(path) << text;
    return path.string();
}

// A bundle whose data folder holds only the demo scene of that name, as the first scene, with its assets and
// the assets that name no level (the meshes and materials every level may use); with the game, also the
// generated game content, the game's prefabs and the assets made from generated content.
// editScene, when given, changes the demo scene's description before it goes into the bundle.
fs::path GrimblyHeadlessTest::MakeBundleOfDemoScene(const std::string& sceneName, bool withGame,
                                                    const std::function<void(nlohmann::json&)>& editScene)
{
    nlohmann::json project = DemoProject();
    nlohmann::json scenes = nlohmann::json::array();
    nlohmann::json assets = nlohmann::json::array();
    for (size_t index = 0; index < project["scenes"].size(); ++index)
    {
        if (project["scenes"][index]["name"] != sceneName)
            continue;
        scenes.push_back(project["scenes"][index]);
        if (editScene)
            editScene(scenes.back());
        // Each asset is copied, so project stays intact. An asset is kept when it names no level
        // or names this scene's index, and, without the game, only when its JSON has no "@gen:
        // reference. Every kept asset gets level 0, because the chosen scene becomes the bundle's
        // first scene.
        for (nlohmann::json asset : project["sharedAssets"])
            if ((!asset.contains("level") || asset["level"] == static_cast<int>(index)) &&
                (withGame || asset.dump().find("\"@gen:") == std::string::npos))
                assets.push_back((asset["level"] = 0, asset));
    }
    // Exactly one scene must bear the name; otherwise this is a non-fatal failure, and the bundle
    // is still built.
    EXPECT_EQ(scenes.size(), 1u) << sceneName;
    return MakeBundleOfScenes(project, scenes, assets, withGame);
}

fs::path GrimblyHeadlessTest::MakeBundleOfFieldLevel(const std::string& levelName)
{
    return MakeBundleOfDemoScene("Assets/Scenes/Field.scene", true,
                                 [&](nlohmann::json& scene)
                                 {
                                     // Every FieldLevelChooser component in the Field scene gets
                                     // the requested levelName before the scene is built.
                                     for (nlohmann::json& object : scene["gameObjects"])
                                         for (nlohmann::json& component : object["components"])
                                             if (component.value("script", "") == "FieldLevelChooser")
                                                 component["fields"]["levelName"] = levelName;
                                 });
}

nlohmann::json GeneratedLevel(const std::string& name)
{
    // A missing level file reads as empty text, which the JSON parser rejects by throwing.
    return nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (name + ".json")));
}

std::string FirstLevelWhere(const std::function<bool(const nlohmann::json&)>& test)
{
    // Scans worlds 1 to 4 and levels 1 to 60 in order, with names such as p1w2l07 for world 2,
    // level 7. Returns the first name the test accepts, or an empty string.
    for (int world = 1; world <= 4; ++world)
        for (int index = 1; index <= 60; ++index)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "p1w%dl%02d", world, index);
            if (test(GeneratedLevel(name)))
                return name;
        }
    return std::string();
}

// A bundle with one scene of the test's own, on the demo's settings and script assemblies.
fs::path GrimblyHeadlessTest::MakeBundleOfScene(const nlohmann::json& scene)
{
    return MakeBundleOfScenes(DemoProject(), nlohmann::json::array({scene}), nlohmann::json::array(), false);
}

nlohmann::json GrimblyHeadlessTest::DemoProject()
{
    std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Project.json");
    // The third and fourth arguments make parse errors throw and allow comments in the project
    // file.
    return nlohmann::json::parse(input, nullptr, true, true);
}

fs::path GrimblyHeadlessTest::MakeBundleOfScenes(nlohmann::json project, const nlohmann::json& scenes,
                                                 const nlohmann::json& assets, bool withGame)
{
    project["scenes"] = scenes;
    project["sharedAssets"] = assets;
    // Resources are dropped. With the game, its path is made absolute under Content, since the
    // description is written outside the source tree; without it, the game and prefabs entries are
    // removed as well.
    project.erase("resources");
    if (withGame)
        project["game"] = std::string(OXBEL_SOURCE_DIR) + "/Content/" + project["game"].get<std::string>();
    else
    {
        project.erase("game");
        project.erase("prefabs");
    }
    fs::path description = m_Folder / "project.json";
    std::ofstream(description) << project.dump();
    fs::path bundle = MakeBundle(false);
    // The data builder reads the written description and fills the bundle's Data folder. A nonzero
    // exit is reported with the builder's output.
    ProcessResult built = Spawn({DATABUILDER_PATH, description.string(), (bundle / "Data").string()});
    EXPECT_EQ(built.status, 0) << built.output;
    return bundle;
}

// A screenshot that an event script saved into the home folder's documents, on the player's default
// 960 x 640 screen.
testing::AssertionResult GrimblyHeadlessTest::ReadScreenshot(const std::string& name, Picture& picture,
                                                             uint32_t format) const
{
    if (!ReadPicture(m_Folder / "home" / "Documents" / name, picture, format))
        return testing::AssertionFailure() << "no readable screenshot " << name;
    // Any other size fails, and the failure message states the actual dimensions.
    if (picture.width != 960 || picture.height != 640)
        return testing::AssertionFailure()
               << "screenshot " << name << " is " << picture.width << " x " << picture.height;
    return testing::AssertionSuccess();
}
