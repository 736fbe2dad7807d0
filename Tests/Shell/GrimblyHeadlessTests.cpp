// Runs the player executable headless on the data folder the build wrote, as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <png.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Platform/AppKit/UserDefaults.h"
#include "Platform/SoundKit/SoundDecoder.h"
#include "Tests/Shell/RecordedSound.h"
#include "Tests/Support/VirtualDisplay.h"

extern char** environ;

namespace
{
namespace fs = std::filesystem;

const char* const kVirtualDisplayRunner = "xvfb-run";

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

struct ProcessResult
{
    int status = -1; // exit status, or -1 when the process did not exit normally
    int signal = 0;
    std::string output; // standard output and standard error, interleaved as written
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// A picture read from a PNG file, rows top down: RGB, or one grey value a pixel.
struct Picture
{
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }

    // How many pixels of the rectangle [x0, x1) x [y0, y1) of an RGB picture pass the test.
    template <class Test> int Count(int x0, int y0, int x1, int y1, Test test) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(At(x, y)[0], At(x, y)[1], At(x, y)[2]) ? 1 : 0;
        return count;
    }
};

bool ReadPicture(const fs::path& path, Picture& picture, uint32_t format = PNG_FORMAT_RGB)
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

class GrimblyHeadlessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = fs::temp_directory_path() / ("grimbly-" + std::to_string(getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder / "home");
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    ProcessResult Start(std::vector<std::string> arguments, const std::string& killAtLine = std::string())
    {
        // Headless, the game's clock advances by one paced frame per frame, so waiting between frames would only
        // make the run longer.
        arguments.insert(arguments.begin(),
                         {GRIMBLY_PATH, "--headless", "--no-pacing", "--home", (m_Folder / "home").string()});
        return Spawn(arguments, killAtLine);
    }

    // Runs the player with a window on a virtual display of its own.
    ProcessResult StartWindowed(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(),
                         {kVirtualDisplayRunner, "-a", GRIMBLY_PATH, "--home", (m_Folder / "home").string()});
        return Spawn(arguments);
    }

    // killAtLine, when given: the process is killed (SIGKILL) as soon as its output holds that text.
    ProcessResult Spawn(std::vector<std::string> arguments, const std::string& killAtLine = std::string())
    {
        fs::path log = m_Folder / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ProcessResult run;
        pid_t child = 0;
        int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
        {
            ADD_FAILURE() << "cannot start " << arguments[0];
            return run;
        }
        int status = 0;
        if (killAtLine.empty())
            waitpid(child, &status, 0);
        else
            while (waitpid(child, &status, WNOHANG) == 0)
            {
                if (ReadFile(log).find(killAtLine) != std::string::npos)
                {
                    kill(child, SIGKILL);
                    waitpid(child, &status, 0);
                    break;
                }
                usleep(20000);
            }
        if (WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
        run.output = ReadFile(log);
        return run;
    }

    // A bundle whose Data folder has the build's assemblies and, when asked, a copy of its data files.
    fs::path MakeBundle(bool withDataFiles)
    {
        fs::path data = m_Folder / "bundle" / "Data";
        fs::create_directories(data);
        fs::copy(fs::path(OXBEL_DATA_DIR) / "Managed", data / "Managed", fs::copy_options::recursive);
        if (withDataFiles)
            for (const fs::directory_entry& entry : fs::directory_iterator(OXBEL_DATA_DIR))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), data / entry.path().filename());
        return m_Folder / "bundle";
    }

    std::string WriteEvents(const std::string& text)
    {
        fs::path path = m_Folder / "events.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    // A bundle whose data folder holds only the demo scene of that name, as the first scene, with its assets and
    // the assets that name no level (the meshes and materials every level may use); with the game, also the
    // generated game content, the game's prefabs and the assets made from generated content.
    // editScene, when given, changes the demo scene's description before it goes into the bundle.
    fs::path MakeBundleOfDemoScene(const std::string& sceneName, bool withGame = false,
                                   const std::function<void(nlohmann::json&)>& editScene = nullptr)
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
            for (nlohmann::json asset : project["sharedAssets"])
                if ((!asset.contains("level") || asset["level"] == static_cast<int>(index)) &&
                    (withGame || asset.dump().find("\"@gen:") == std::string::npos))
                    assets.push_back((asset["level"] = 0, asset));
        }
        EXPECT_EQ(scenes.size(), 1u) << sceneName;
        return MakeBundleOfScenes(project, scenes, assets, withGame);
    }

    // A bundle with one scene of the test's own, on the demo's settings and script assemblies.
    fs::path MakeBundleOfScene(const nlohmann::json& scene)
    {
        return MakeBundleOfScenes(DemoProject(), nlohmann::json::array({scene}), nlohmann::json::array(), false);
    }

    static nlohmann::json DemoProject()
    {
        std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Project.json");
        return nlohmann::json::parse(input, nullptr, true, true);
    }

    fs::path MakeBundleOfScenes(nlohmann::json project, const nlohmann::json& scenes, const nlohmann::json& assets,
                                bool withGame)
    {
        project["scenes"] = scenes;
        project["sharedAssets"] = assets;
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
        ProcessResult built = Spawn({DATABUILDER_PATH, description.string(), (bundle / "Data").string()});
        EXPECT_EQ(built.status, 0) << built.output;
        return bundle;
    }

    // A screenshot that an event script saved into the home folder's documents, on the player's default
    // 960 x 640 screen.
    testing::AssertionResult ReadScreenshot(const std::string& name, Picture& picture,
                                            uint32_t format = PNG_FORMAT_RGB) const
    {
        if (!ReadPicture(m_Folder / "home" / "Documents" / name, picture, format))
            return testing::AssertionFailure() << "no readable screenshot " << name;
        if (picture.width != 960 || picture.height != 640)
            return testing::AssertionFailure()
                   << "screenshot " << name << " is " << picture.width << " x " << picture.height;
        return testing::AssertionSuccess();
    }

    fs::path m_Folder;
};

size_t Find(const std::string& text, const std::string& part, size_t from = 0)
{
    return text.find(part, from);
}

bool Green(int r, int g, int b)
{
    return g > r + 30 && g > b + 10;
}
} // namespace

// ---- The playing field's sounds, the aim marker's fade, the world-unlock notice, the game service and the
// progress kept when the player is killed. ----
namespace
{
// The game's generated sounds, as the data folder has them.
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

// Writes preferences for the player to find in the home folder, as the player writes them.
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

// The protected preferences keep an integer under the digest of its key, XOR-ed with the game's mask.
const int kProtectedMask = 0x5A3C9E17;

int ProtectedInt(const UserDefaults& preferences, const std::string& key)
{
    std::string text;
    return preferences.TryGetString(Md5Hex(key), text) ? std::stoi(text) ^ kProtectedMask : 0;
}

// How bright the aim marker's ring is drawn over what lies behind it, from 0 (not drawn) to 1 (opaque white):
// the red channel over the ring, against a picture of the same place without the marker.
double MarkerOpacity(const Picture& shot, const Picture& before, int centreX, int centreY)
{
    double drawn = 0.0, possible = 0.0;
    for (int y = centreY - 22; y <= centreY + 22; ++y)
        for (int x = centreX - 22; x <= centreX + 22; ++x)
        {
            const double radius = std::hypot(x - centreX, y - centreY);
            if (radius < 15.5 || radius > 19.5)
                continue;
            drawn += shot.At(x, y)[0] - before.At(x, y)[0];
            possible += 255 - before.At(x, y)[0];
        }
    return possible > 0.0 ? drawn / possible : 0.0;
}
} // namespace

TEST_F(GrimblyHeadlessTest, TouchThenQuitFromTheEventScriptEndsWithStatusZeroAndSavedFrames)
{
    std::string events = WriteEvents("0.1 touch 1 began 160 240\n"
                                     "0.2 touch 1 moved 170 250\n"
                                     "0.3 touch 1 ended 170 250\n"
                                     "0.7 quit\n");
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events, "--png-dir", frames.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // The shell's lines, in launch order.
    size_t registered = Find(run.output, "-> registered mono modules\n");
    size_t launched = Find(run.output, "-> applicationDidFinishLaunching()\n");
    size_t terminated = Find(run.output, "-> applicationWillTerminate()\n");
    ASSERT_NE(registered, std::string::npos) << run.output;
    ASSERT_NE(launched, std::string::npos) << run.output;
    ASSERT_NE(terminated, std::string::npos) << run.output;
    EXPECT_LT(registered, launched);
    EXPECT_LT(launched, terminated);
    EXPECT_NE(Find(run.output, "-> force accelerometer registration\n"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "intialization failed"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "OpenGLES error"), std::string::npos) << run.output;

    // The first presented frame is saved at the surface's pixel size (the default screen: 320 x 480 points
    // at scale 2), turned upright for the demo's landscape orientation.
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(frames / "frame-00001.png", width, height)) << run.output;
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
}

// The demo's director script moves on to the next level after two seconds; in the scripted-objects level the
// scripts turn and move their objects and a report script logs where they got to. Scripts also count the run
// in the player preferences and see touches through the input.
TEST_F(GrimblyHeadlessTest, DemoScriptsStepToTheNextLevelAndMoveObjects)
{
    std::string events = WriteEvents("0.5 touch 1 began 160 240\n"
                                     "0.6 touch 1 ended 160 240\n"
                                     "3.0 quit\n");
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // The first run in a fresh home counts itself in the preferences; the touch reaches the scripts' input.
    EXPECT_NE(Find(run.output, "Demo run 1\n"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Touch at ("), std::string::npos) << run.output;
    size_t first = Find(run.output, "Demo level 0: Demo\n");
    size_t second = Find(run.output, "Demo level 1: ScriptedObjects\n");
    ASSERT_NE(first, std::string::npos) << run.output;
    ASSERT_NE(second, std::string::npos) << run.output;
    EXPECT_LT(first, second);
    EXPECT_NE(Find(run.output, "Moon at (", second), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Blade at (", second), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
}

// The demo scene through its two cameras, on a screenshot an event script asks for: the main camera draws the
// skybox, the lit and fogged ground, a textured cube and a red sphere; the inset camera only clears its rectangle
// at the top right.
TEST_F(GrimblyHeadlessTest, TheDemoSceneIsLitFoggedAndTexturedUnderASkybox)
{
    std::string events = WriteEvents("0.3 screenshot demo.png\n0.6 quit\n");
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("demo.png", shot)) << run.output;
    // (x, y) from the top left; a rectangle's mean colour.
    auto mean = [&](int x0, int y0, int x1, int y1)
    {
        std::vector<int> sum(3, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (size_t i = 0; i < 3; ++i)
                    sum[i] += shot.At(x, y)[i];
        for (int& channel : sum)
            channel /= (x1 - x0) * (y1 - y0);
        return sum;
    };
    auto pixel = [&](int x, int y) { return mean(x, y, x + 1, y + 1); };
    auto near = [](const std::vector<int>& colour, const std::vector<int>& expected, int tolerance)
    {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(colour[i] - expected[i]) > tolerance)
                return false;
        return true;
    };
    EXPECT_TRUE(near(pixel(700, 100), {237, 140, 46}, 8)) << "inset camera at the top right";
    EXPECT_TRUE(near(pixel(100, 60), {115, 154, 214}, 16)) << "sky";
    EXPECT_TRUE(near(pixel(940, 100), {123, 154, 214}, 16)) << "sky right of the inset";
    const std::vector<int> sphere = pixel(587, 315);
    EXPECT_TRUE(sphere[0] > 150 && sphere[0] > sphere[1] + 60 && sphere[0] > sphere[2] + 60) << "the lit red sphere";
    const std::vector<int> cube = pixel(370, 340);
    EXPECT_GT(cube[2], cube[0] + 40) << "a blue square of the cube's checker texture";
    const std::vector<int> nearGround = mean(0, 560, 960, 640);
    EXPECT_TRUE(near(nearGround, {79, 118, 102}, 15)) << "the green checker ground in front";
    const std::vector<int> farGround = mean(0, 275, 960, 285);
    EXPECT_TRUE(near(farGround, {184, 204, 230}, 30)) << "the far ground fades into the fog colour";
}

TEST_F(GrimblyHeadlessTest, FrameLimitSavesEveryKthPresentedFrame)
{
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "6", "--png-dir", frames.string(),
                               "--png-every", "2", "--report-timing", "--screen", "160x240@1"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    // The very first frame presents nothing: six frames present five images, of which 1, 3 and 5 are saved.
    EXPECT_NE(Find(run.output, "grimbly: 6 frames run, 5 presented"), std::string::npos) << run.output;
    std::vector<std::string> saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(frames))
        saved.push_back(entry.path().filename().string());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (std::vector<std::string>{"frame-00001.png", "frame-00003.png", "frame-00005.png"}));
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(frames / "frame-00005.png", width, height));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 160);
}

// A screen given landscape-shaped is the same device held sideways: the landscape demo fills the whole frame
// (the surface keeps its portrait layout, which the orientation turn fills), as it does given portrait-shaped.
TEST_F(GrimblyHeadlessTest, ALandscapeShapedScreenSizeGivesFramesFilledAcrossTheirWidth)
{
    for (const char* screen : {"480x320@1", "320x480@1"})
    {
        fs::path frames = m_Folder / (std::string("frames-") + screen);
        ProcessResult run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "4", "--png-dir", frames.string(),
                                   "--png-every", "3", "--screen", screen});
        ASSERT_EQ(run.status, 0) << screen << " signal " << run.signal << "\n" << run.output;
        Picture frame;
        ASSERT_TRUE(ReadPicture(frames / "frame-00001.png", frame)) << screen << "\n" << run.output;
        ASSERT_EQ(frame.width, 480) << screen;
        ASSERT_EQ(frame.height, 320) << screen;
        // Sky above, ground below, in every band of 40 columns: nowhere is the frame left black.
        auto black = [](int r, int g, int b) { return r + g + b < 30; };
        for (int x = 0; x < frame.width; x += 40)
            EXPECT_LT(frame.Count(x, 0, x + 40, frame.height, black), 40 * frame.height / 20)
                << screen << " columns " << x << " to " << x + 40;
    }
}

TEST_F(GrimblyHeadlessTest, MissingMainDataEndsStartUpWithStatusOneBeforeAnyFrame)
{
    fs::path bundle = MakeBundle(false);
    fs::path frames = m_Folder / "frames";
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "3", "--png-dir", frames.string()});
    EXPECT_EQ(run.status, 1) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "-> applicationDidFinishLaunching()\n"), std::string::npos) << run.output;
    // No player settings exist yet: the failure lines still reach standard error.
    EXPECT_NE(Find(run.output, "No mainData file was found"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "   engine intialization failed"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "-> applicationWillTerminate()"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(frames));

    // A folder or a looping link in its place is no file either.
    fs::path mainData = bundle / "Data" / "mainData";
    fs::create_directory(mainData);
    run = Start({"--bundle", bundle.string(), "--frames", "3"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(Find(run.output, "No mainData file was found"), std::string::npos) << run.output;
    fs::remove(mainData);
    fs::create_symlink(mainData, mainData);
    run = Start({"--bundle", bundle.string(), "--frames", "3"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(Find(run.output, "No mainData file was found"), std::string::npos) << run.output;
}

// The lines the demo director prints as it steps through the levels, in order.
std::string DemoLevelLines(const std::string& output)
{
    std::string lines;
    for (size_t at = output.find("Demo level "); at != std::string::npos; at = output.find("Demo level ", at + 1))
        lines += output.substr(at, output.find('\n', at) - at) + "|";
    return lines;
}

// One pass through every level of the demo, each shown for a quarter of a second: the log holds no error, warning,
// exception or missing piece of any of them.
TEST_F(GrimblyHeadlessTest, EveryDemoLevelPlaysWithoutAnError)
{
    nlohmann::json project = DemoProject();
    project["game"] = std::string(OXBEL_SOURCE_DIR) + "/Content/" + project["game"].get<std::string>();
    for (nlohmann::json& object : project["scenes"][0]["gameObjects"])
        for (nlohmann::json& component : object["components"])
            if (component.value("script", "") == "DemoDirector")
                component["fields"]["secondsPerLevel"] = 0.25;
    fs::path description = m_Folder / "project.json";
    std::ofstream(description) << project.dump();
    fs::path bundle = MakeBundle(false);
    ProcessResult built = Spawn({DATABUILDER_PATH, description.string(), (bundle / "Data").string()});
    ASSERT_EQ(built.status, 0) << built.output;
    // Paced frames last at least 1/30 s of game time, so a level takes at most about ten of them.
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "320"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    const std::string last = "Demo level " + std::to_string(project["scenes"].size() - 1) + ":";
    ASSERT_NE(Find(run.output, last), std::string::npos) << run.output;
    std::string faults;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("GL_", 0) == 0) // the graphics driver's extension list
            continue;
        // Paths into the test's folder carry the test's name.
        for (size_t at = line.find(m_Folder.string()); at != std::string::npos; at = line.find(m_Folder.string()))
            line.erase(at, m_Folder.string().size());
        for (const char* fault : {"Exception", "rror", "arning", "issing", "annot ", "ould not", "ouldn't", "ailed",
                                  "ot found", "nvalid", "efused", "out of bounds"})
            if (line.find(fault) != std::string::npos)
            {
                faults += line + "\n";
                break;
            }
    }
    EXPECT_EQ(faults, "") << run.output;
}

TEST_F(GrimblyHeadlessTest, PlaysTheDataFolderFromItsWebStream)
{
    // A bundle without the asset files: they come from the stream the build wrote beside the data folder.
    fs::path bundle = MakeBundle(false);
    fs::copy_file(fs::path(OXBEL_DATA_DIR) / "oxbel default resources", bundle / "Data" / "oxbel default resources");
    fs::path streamFrames = m_Folder / "stream-frames";
    ProcessResult streamed = Start({"--bundle", bundle.string(), "--stream", std::string(OXBEL_DATA_DIR) + ".oxbelweb",
                                    "--frames", "120", "--png-dir", streamFrames.string()});
    ASSERT_EQ(streamed.status, 0) << "signal " << streamed.signal << "\n" << streamed.output;
    for (const char* fault : {"intialization failed", "corrupted", "failed!", "does not match", "couldn't be loaded"})
        EXPECT_EQ(Find(streamed.output, fault), std::string::npos) << fault << "\n" << streamed.output;
    // The same levels, in the same order, and the same first image as the run from the data folder.
    fs::path folderFrames = m_Folder / "folder-frames";
    ProcessResult folder = Start({"--bundle", OXBEL_BUNDLE_DIR, "--frames", "120", "--png-dir", folderFrames.string()});
    ASSERT_EQ(folder.status, 0) << folder.output;
    EXPECT_NE(DemoLevelLines(folder.output).find("Demo level 1"), std::string::npos) << folder.output;
    // A streamed level loads once its part of the stream is decompressed, so one run may step further: the
    // levels it passed through must be the same ones in the same order.
    std::string streamedLevels = DemoLevelLines(streamed.output), folderLevels = DemoLevelLines(folder.output);
    size_t common = std::min(streamedLevels.size(), folderLevels.size());
    EXPECT_NE(streamedLevels.find("Demo level 1"), std::string::npos) << streamed.output;
    EXPECT_EQ(streamedLevels.substr(0, common), folderLevels.substr(0, common));
    std::string streamedImage = ReadFile(streamFrames / "frame-00001.png");
    EXPECT_FALSE(streamedImage.empty());
    EXPECT_EQ(streamedImage, ReadFile(folderFrames / "frame-00001.png"));

    // A cut stream never publishes the first level: start-up fails as without "mainData".
    std::string bytes = ReadFile(std::string(OXBEL_DATA_DIR) + ".oxbelweb");
    fs::path cut = m_Folder / "cut.oxbelweb";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    ProcessResult broken = Start({"--bundle", bundle.string(), "--stream", cut.string(), "--frames", "3"});
    EXPECT_EQ(broken.status, 1) << "signal " << broken.signal << "\n" << broken.output;
}

TEST_F(GrimblyHeadlessTest, DamagedMainDataEndsStartUpWithStatusOne)
{
    struct Case
    {
        const char* name;
        size_t offset;  // where the damage starts
        bool truncates; // cut the file there, or overwrite 8 bytes with 0xff
    };
    const Case kCases[] = {
        {"empty", 0, true},
        {"truncated header", 10, true},
        {"header sizes overwritten", 0, false},
    };
    for (const Case& c : kCases)
    {
        fs::remove_all(m_Folder / "bundle");
        fs::path bundle = MakeBundle(true);
        fs::path mainData = bundle / "Data" / "mainData";
        std::string bytes = ReadFile(mainData);
        ASSERT_GT(bytes.size(), c.offset + 8);
        if (c.truncates)
            bytes.resize(c.offset);
        else
            bytes.replace(c.offset, 8, 8, '\xff');
        std::ofstream(mainData, std::ios::binary | std::ios::trunc) << bytes;
        ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "3"});
        EXPECT_EQ(run.status, 1) << c.name << ": signal " << run.signal << "\n" << run.output;
        // The reason names the file and the failed step.
        EXPECT_NE(Find(run.output, "mainData\" is damaged"), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_NE(Find(run.output, "   engine intialization failed"), std::string::npos) << c.name << "\n"
                                                                                         << run.output;
    }
}

TEST_F(GrimblyHeadlessTest, TheCommandLineExplainsItselfAndABadOneEndsWithStatusTwo)
{
    ProcessResult run = Start({"--frames", "none"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "grimbly: bad value 'none' for --frames: expected a whole number"), std::string::npos)
        << run.output;
    EXPECT_NE(Find(run.output, "grimbly --help"), std::string::npos) << run.output;
    // Nothing started.
    EXPECT_EQ(Find(run.output, "-> registered mono modules"), std::string::npos) << run.output;
    run = Start({"--windowed"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "grimbly: unknown option '--windowed'"), std::string::npos) << run.output;

    run = Start({"--help"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("usage: grimbly", 0), 0u) << run.output;
    EXPECT_NE(Find(run.output, "\n  --version "), std::string::npos) << run.output;
    run = Start({"--version"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "grimbly on the Oxbel engine 3.3.0f4\n");

    // A frame folder that cannot be made (its parent is a file) stops the run before it starts, too.
    std::ofstream(m_Folder / "file") << "x";
    run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--png-dir", (m_Folder / "file" / "frames").string()});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "cannot create the frame folder"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "-> registered mono modules"), std::string::npos) << run.output;

    // And so does a sound file that cannot be written.
    run = Start({"--bundle", OXBEL_BUNDLE_DIR, "--audio-wav", (m_Folder / "file" / "sound.wav").string()});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(Find(run.output, "cannot write the sound file"), std::string::npos) << run.output;
}

// The audio scene, heard through the sound file (1600 samples at 48 kHz per frame): a 2D beep from the first
// sample, a 2D ping that a script plays 44100 samples (at 44.1 kHz) after its first frame, and a 3D hum on the
// listener's right that a script carries further away every frame.
TEST_F(GrimblyHeadlessTest, TheAudioSceneIsHeardInTheSoundFile)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Audio.scene");
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "45", "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;

    std::string bytes = ReadFile(wav);
    SoundSamples sound;
    ASSERT_EQ(DecodeSound(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, sound), kSoundOK);
    ASSERT_EQ(sound.channels, 2);
    ASSERT_EQ(sound.rate, 48000);
    ASSERT_EQ(sound.GetFrameCount(), 45 * 1600);
    auto left = [&](int64_t frame) { return sound.frames[static_cast<size_t>(frame) * 2]; };
    auto right = [&](int64_t frame) { return sound.frames[static_cast<size_t>(frame) * 2 + 1]; };

    // The left speaker hears only the 2D sounds: square waves at half volume, from their first sample on. (The
    // waves' edges fall between output samples, which get values in between.)
    auto expectSquare = [&](int64_t begin, int64_t end)
    {
        EXPECT_EQ(left(begin), 16384) << "first sample at " << begin;
        for (int64_t block = begin; block < end; block += 480)
        {
            int64_t loud = 0;
            for (int64_t frame = block; frame < block + 480; ++frame)
                loud += std::abs(left(frame)) == 16384;
            ASSERT_GE(loud, 460) << "block at " << block;
        }
    };
    auto expectSilence = [&](int64_t begin, int64_t end)
    {
        for (int64_t frame = begin; frame < end; ++frame)
            ASSERT_EQ(left(frame), 0) << "frame " << frame;
    };
    expectSquare(0, 24000); // the beep, 0.5 s, played on awake in the first frame
    expectSilence(24000, 48000);
    expectSquare(48000, 60000); // the ping, 0.25 s, delayed by 44100 samples at 44.1 kHz = 48000 here
    expectSilence(60000, 45 * 1600);

    // The right speaker also hears the hum, quieter frame after frame as it goes away (gain (21 - x) / 20, x
    // growing by 0.25 a frame). Between the beep and the ping it is alone there.
    auto loudness = [&](int firstFrame, int lastFrame)
    {
        double sum = 0.0;
        int64_t count = 0;
        for (int64_t frame = static_cast<int64_t>(firstFrame - 1) * 1600; frame < lastFrame * 1600; ++frame, ++count)
            sum += static_cast<double>(right(frame)) * right(frame);
        return std::sqrt(sum / static_cast<double>(count));
    };
    double early = loudness(17, 20), middle = loudness(23, 26), late = loudness(27, 30);
    EXPECT_GT(early, 1000.0);
    EXPECT_GT(early, middle);
    EXPECT_GT(middle, late);
    EXPECT_NEAR(late / early, (21.0 - 8.125) / (21.0 - 5.625), 0.06);
}

// The touch scene: a script builds a mesh in code; a touch in the middle of the view casts a ray from the main
// camera that finds the crate and pushes it away, a touch near the corner finds only the ground.
TEST_F(GrimblyHeadlessTest, TheTouchSceneBuildsAMeshAndPushesTheTouchedBody)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Touch.scene");
    std::string events = WriteEvents("0.3 touch 1 began 160 240\n0.4 touch 1 ended 160 240\n"
                                     "0.5 touch 2 began 40 40\n0.6 touch 2 ended 40 40\n2.2 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Built Pyramid: 5 vertices, top at (0.0, 1.5, 0.0)"), std::string::npos) << run.output;
    size_t pushed = Find(run.output, "Touch pushed Crate at (");
    ASSERT_NE(pushed, std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Touch pushed", pushed + 1), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "hit Ground, which does not move"), std::string::npos) << run.output;
    float x = 0, y = 0, z = 0;
    size_t report = Find(run.output, "\nCrate at (");
    ASSERT_NE(report, std::string::npos) << run.output;
    ASSERT_EQ(sscanf(run.output.c_str() + report, "\nCrate at (%f, %f, %f)", &x, &y, &z), 3) << run.output;
    EXPECT_GT(z, 1.0F) << "the crate, first at the origin, went away from the camera\n" << run.output;
}

// The GUI menu level: a touch on the middle of the screen presses the OnGUI menu's "Play" button once.
TEST_F(GrimblyHeadlessTest, TheGUIMenuSceneCountsAPressOfItsButton)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/GUIMenu.scene");
    std::string events = WriteEvents("0.3 touch 1 began 160 240\n0.4 touch 1 ended 160 240\n1.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Play pressed 1 time(s)"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Play pressed 2 time(s)"), std::string::npos) << run.output;
}

// The GUI layout level: touches pick the toolbar's second tab, press a level button that automatic layout placed
// in the scroll view, drag the options window by its title bar and page the scroll view down; the screenshot
// shows the window at its new place.
TEST_F(GrimblyHeadlessTest, TheGUILayoutSceneAnswersItsToolbarScrollViewAndDraggedWindow)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/GUILayout.scene");
    // Touches are portrait points of the landscape screen: GUI (x, y) is touch ((640 - y) / 2, x / 2).
    std::string events = WriteEvents("0.3 touch 1 began 300 105\n0.4 touch 1 ended 300 105\n"
                                     "0.7 touch 1 began 254 60\n0.8 touch 1 ended 254 60\n"
                                     "1.1 touch 1 began 255 315\n1.2 touch 1 moved 237 332\n"
                                     "1.3 touch 1 moved 220 350\n1.4 touch 1 ended 220 350\n"
                                     "1.7 touch 1 began 170 137\n1.8 touch 1 ended 170 137\n"
                                     "2.1 screenshot layout.png\n2.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    for (const char* line : {"Tab Options", "Level 2 chosen", "Window moved to 550,190", "Scrolled to 172"})
        EXPECT_NE(Find(run.output, line), std::string::npos) << line << "\n" << run.output;

    Picture shot;
    ASSERT_TRUE(ReadScreenshot("layout.png", shot)) << run.output;
    auto pixel = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> background = pixel(490, 300), window = pixel(840, 400);
    EXPECT_NEAR(background[1], 89, 6) << "the window left (480, 120)";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_LT(window[i] + 20, background[i]) << "the dark window panel now covers (840, 400)";
}

// The web image level downloads the data folder's checker image through a "file:" URL into a texture that its
// cube shows.
TEST_F(GrimblyHeadlessTest, TheWebImageSceneLoadsItsImageIntoATexture)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/WebImage.scene");
    ASSERT_TRUE(fs::exists(bundle / "Data" / "Images" / "Checker.png"));
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "5"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "Web image Images/Checker.png: 64x64 texture, shown on Web Image"), std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
}

// The panels scene: two panels slide in and out one after the other, the UI input is locked while they move, and
// a panel dismissed while the game is paused stands still until time runs again.
TEST_F(GrimblyHeadlessTest, ThePanelsSceneSlidesPanelsInAndOut)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Panels.scene");
    ProcessResult run = Start({"--bundle", bundle.string(), "--frames", "90"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {"Title Panel comes in from x -6.00\n",
                                  "UI input locked\n",
                                  "Title Panel Forward In done at x 0.00\n",
                                  "UI input unlocked\n",
                                  "Title Panel leaves from x 0.00\n",
                                  "Options Panel comes in from x -6.00\n",
                                  "UI input locked\n",
                                  "Options Panel Forward In done at x 0.00\n",
                                  "Title Panel Forward Out done at x 6.00\n",
                                  "UI input unlocked\n",
                                  "Game paused\n",
                                  "Options Panel leaves from x 0.00\n",
                                  "UI input locked\n",
                                  "Options Panel stood at x 0.00 for 10 frames of time scale 0; time runs again\n",
                                  "Options Panel Forward Out done at x 6.00\n",
                                  "UI input unlocked\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
}

// The tweens scene: a slider goes back and forth and kicks a block at every turn, while other objects pulse,
// change colour, spin and follow a path and the screen fades; two screenshots half a second apart differ where
// things moved.
TEST_F(GrimblyHeadlessTest, TheTweensSceneMovesObjectsAndCallsBack)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Tweens.scene");
    std::string events = WriteEvents("1.2 screenshot early.png\n1.7 screenshot late.png\n3.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    size_t at = 0;
    for (const char* x : {"5.00", "-5.00", "5.00"})
    {
        at = Find(run.output, std::string("Tween demo: the slider turned at x = ") + x, at);
        ASSERT_NE(at, std::string::npos) << x << "\n" << run.output;
        ++at;
    }
    Picture earlyShot, lateShot;
    ASSERT_TRUE(ReadScreenshot("early.png", earlyShot, PNG_FORMAT_GRAY)) << run.output;
    ASSERT_TRUE(ReadScreenshot("late.png", lateShot, PNG_FORMAT_GRAY)) << run.output;
    const std::vector<uint8_t>& early = earlyShot.pixels;
    const std::vector<uint8_t>& late = lateShot.pixels;
    ASSERT_EQ(early.size(), late.size());
    size_t changed = 0;
    for (size_t i = 0; i < early.size(); ++i)
        changed += std::abs(early[i] - late[i]) > 24 ? 1 : 0;
    EXPECT_GT(changed, early.size() / 50) << "pixels that changed between the screenshots";

    // The tinted ball turns from white to deep blue and back over 2 s: by the late screenshot it is far from grey.
    // The screen fade, half dark from 1.5 s to 2 s, leaves the background darker than the camera's clear colour
    // (0.16, 0.2, 0.3).
    Picture faded;
    ASSERT_TRUE(ReadScreenshot("late.png", faded));
    auto blue = [](int r, int g, int b) { return b > r + 30 && b > g + 25; };
    EXPECT_GT(faded.Count(688, 249, 716, 277, blue), 450) << "the tinted ball around (702, 263)";
    const int clearColor[3] = {41, 51, 77};
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LT(faded.At(10, 10)[channel], clearColor[channel] * 3 / 4) << "channel " << channel << " of a corner";
}

// The buttons scene through the player's touch path (the screen is landscape, twice the window's points): a
// release within the drag threshold (1 pixel) taps, beyond it (6 pixels) releases; a press that slides onto
// another control ends outside the first and releases over the second; a sixth finger while five are down is
// left out; a tapped button brings its panel in (locking the UI input while it moves, so a press then takes the
// pointer from the button it tapped, which does not fire again); the next panel's button goes back. A pressed
// text field takes the keyboard focus and commits once on done, whether the text changed in that frame or before.
// A cancelled touch (an alert took the screen) releases the button it pressed without firing it.
TEST_F(GrimblyHeadlessTest, TheButtonsSceneAnswersTouchesAndSwitchesPanels)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Buttons.scene", true);
    std::string events = WriteEvents("0.2 screenshot menu.png\n0.3 touch 1 began 215 240\n0.4 touch 1 ended 215.5 240\n"
                                     "0.5 touch 1 began 215 240\n0.6 touch 1 moved 218 240\n0.7 touch 1 ended 218 240\n"
                                     "0.8 touch 1 began 215 240\n0.9 touch 1 moved 160 240\n1.0 touch 1 ended 160 240\n"
                                     "1.1 touch 1 began 10 10\n1.1 touch 2 began 30 10\n1.1 touch 3 began 50 10\n"
                                     "1.1 touch 4 began 70 10\n1.1 touch 5 began 90 10\n1.2 touch 6 began 215 240\n"
                                     "1.3 touch 1 ended 10 10\n1.3 touch 2 ended 30 10\n1.3 touch 3 ended 50 10\n"
                                     "1.3 touch 4 ended 70 10\n1.3 touch 5 ended 90 10\n1.3 touch 6 ended 215 240\n"
                                     "1.5 touch 1 began 160 240\n1.6 touch 1 ended 160 240\n"
                                     "1.7 touch 1 began 10 10\n1.8 touch 1 ended 10 10\n"
                                     "2.4 touch 1 began 160 240\n2.5 touch 1 ended 160 240\n"
                                     "3.1 touch 1 began 104 240\n3.2 touch 1 ended 104 240\n3.3 type Ann\n3.3 return\n"
                                     "3.5 touch 1 began 104 240\n3.6 touch 1 ended 104 240\n3.7 type Bo\n3.9 return\n"
                                     "4.1 touch 1 began 215 240\n4.2 touch 1 cancelled 215 240\n"
                                     "4.4 screenshot typed.png\n4.6 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {"Play Button: PRESS\n",
                                  "Play Button: TAP\n",
                                  "Play Button fires; current panel: Title Panel\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: DRAG\n",
                                  "Play Button: RELEASE\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: DRAG\n",
                                  "Play Button: RELEASE_OUTSIDE\n",
                                  "Options Button: RELEASE\n",
                                  "Options Button: PRESS\n",
                                  "Options Button: TAP\n",
                                  "Options Button fires; current panel: Options Panel\n",
                                  "UI input locked\n",
                                  "Options Button: RELEASE_OUTSIDE\n",
                                  "UI input unlocked\n",
                                  "Back Button: PRESS\n",
                                  "Back Button: TAP\n",
                                  "Back Button fires; current panel: Title Panel\n",
                                  "Name Field: PRESS\n",
                                  "Name Field text: Ann\n",
                                  "Name Field commits Ann\n",
                                  "Name Field loses the focus\n",
                                  "Name Field: PRESS\n",
                                  "Name Field text: AnnBo\n",
                                  "Name Field commits AnnBo\n",
                                  "Name Field loses the focus\n",
                                  "Play Button: PRESS\n",
                                  "Play Button: RELEASE\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
    // The sixth finger, put down on the play button while five were down elsewhere, had no room in the table.
    size_t sixthFingerFrom = Find(run.output, "Options Button: RELEASE\n");
    size_t sixthFingerTo = Find(run.output, "Options Button: PRESS\n");
    EXPECT_EQ(run.output.substr(sixthFingerFrom, sixthFingerTo - sixthFingerFrom).find("Play Button"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "Options Button: TAP\n", Find(run.output, "Options Button: TAP\n") + 1),
              std::string::npos)
        << "a tap is handed out once, locked or not\n"
        << run.output;
    EXPECT_EQ(Find(run.output, "Play Button fires", Find(run.output, "Play Button fires") + 1), std::string::npos)
        << "the cancelled touch fires nothing\n"
        << run.output;
    EXPECT_EQ(Find(run.output, "Name Field commits AnnBo\n", Find(run.output, "Name Field commits AnnBo\n") + 1),
              std::string::npos)
        << "one commit for one done\n"
        << run.output;

    // The buttons are drawn: green atlas sprites with light labels, one above the other in the middle (the
    // perspective camera shows 55 pixels a unit at their distance), and below them the light name field with its
    // dark prompt, which shows the name typed into it.
    Picture menu, typed;
    ASSERT_TRUE(ReadScreenshot("menu.png", menu)) << run.output;
    ASSERT_TRUE(ReadScreenshot("typed.png", typed)) << run.output;
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    for (int y : {209, 320})
    {
        EXPECT_GT(menu.Count(400, y - 25, 560, y + 25, Green), 6000) << "button sprite at row " << y;
        EXPECT_GT(menu.Count(400, y - 25, 560, y + 25, white), 250) << "label at row " << y;
    }
    auto light = [](int r, int g, int b) { return r > 150 && g > 170 && b > 190; };
    auto dark = [](int r, int g, int b) { return r < 80 && g < 80 && b < 110; };
    EXPECT_GT(menu.Count(400, 405, 560, 457, light), 3500) << "name field";
    EXPECT_GT(menu.Count(400, 415, 480, 447, dark), 250) << "the name field's prompt";
    EXPECT_LT(menu.Count(480, 415, 560, 447, dark), 20) << "no name yet";
    EXPECT_GT(typed.Count(480, 415, 560, 447, dark), 250) << "the typed name";
}

// The sprites scene: atlas sprites with meshes of their own, placed on the screen (the title, a walker playing
// its named animation, a star in the lower right corner), five walkers sharing one batch, and a label wrapped
// over several lines with coloured words. Screenshots a little apart show the walkers' frames moving on.
TEST_F(GrimblyHeadlessTest, TheSpritesSceneDrawsAtlasSpritesABatchAndWrappedText)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Sprites.scene", true);
    std::string events = WriteEvents("0.5 screenshot early.png\n0.65 screenshot middle.png\n0.8 screenshot late.png\n"
                                     "1.1 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    // A frame slower than the screenshots' spacing keeps only the later of two requests: at least two are taken.
    std::vector<Picture> shots;
    for (const char* name : {"early.png", "middle.png", "late.png"})
        if (Picture shot; ReadScreenshot(name, shot))
            shots.push_back(std::move(shot));
    ASSERT_GE(shots.size(), 2u) << run.output;
    const Picture& early = shots.front();
    // One world unit is 64 pixels; the origin is at the centre of the screen.
    auto orange = [](int r, int g, int b) { return r > 200 && g > 110 && b < 140; };
    EXPECT_GT(early.Count(288, 46, 672, 134, orange), 7000) << "title at the top";
    EXPECT_GT(early.Count(72, 263, 188, 397, Green), 5000) << "screen-placed walker";
    EXPECT_GT(early.Count(860, 540, 940, 620, orange), 1000) << "star in the lower right corner";
    for (int x : {250, 365, 480, 595, 710})
        EXPECT_GT(early.Count(x - 40, 460, x + 40, 564, Green), 3000) << "batched walker at x " << x;
    auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 120; };
    EXPECT_GT(early.Count(250, 186, 922, 240, white), 3800) << "first line of the label";
    EXPECT_GT(early.Count(250, 240, 922, 330, white), 4800) << "wrapped lines of the label";
    EXPECT_GT(early.Count(250, 186, 450, 240, yellow), 550) << "the label's first word in its tag's colour";
    auto background = [](int r, int g, int b) { return std::abs(r - 31) + std::abs(g - 41) + std::abs(b - 77) < 40; };
    EXPECT_EQ(early.Count(250, 340, 922, 450, background), 672 * 110) << "nothing between the label and the batch";
    // The walker's legs swing over four frames at 8 a second: of the screenshots 0.15 s or 0.3 s apart (on the
    // wall clock, as the sprites animate), two show different frames.
    auto changed = [](const Picture& a, const Picture& b)
    {
        int count = 0;
        for (int y = 263; y < 397; ++y)
            for (int x = 72; x < 188; ++x)
            {
                int difference = 0;
                for (int channel = 0; channel < 3; ++channel)
                    difference += std::abs(a.At(x, y)[channel] - b.At(x, y)[channel]);
                count += difference > 60 ? 1 : 0;
            }
        return count;
    };
    int mostChanged = 0;
    for (size_t first = 0; first < shots.size(); ++first)
        for (size_t second = first + 1; second < shots.size(); ++second)
            mostChanged = std::max(mostChanged, changed(shots[first], shots[second]));
    EXPECT_GT(mostChanged, 40) << "the walker's frames move on";
}

// Script fields that name components of objects stored after them (a child's panel, a grandchild's transform)
// get them when the scene loads, and nothing of the scene's scripts is left behind at exit (the leak checker
// runs on the player).
TEST_F(GrimblyHeadlessTest, ScriptFieldsReachComponentsOfObjectsStoredLater)
{
    fs::path bundle = MakeBundleOfScene(nlohmann::json::parse(R"({
        "name": "Assets/Scenes/Forward.scene",
        "gameObjects": [
            { "key": "fw.camera", "name": "Main Camera", "fields": { "m_Tag": 5 }, "components": [ { "class": "Camera" } ] },
            { "key": "fw.holder", "name": "Holder", "components": [
                { "script": "UIPanelNavigator", "fields": { "initialPanel": "@fw.child.panel" } },
                { "script": "SceneReport", "fields": {
                    "watched": ["@fw.child.Transform", "@fw.grandchild.Transform"], "framesBeforeReport": 2 } } ],
              "children": [ { "key": "fw.child", "name": "Child", "transform": { "m_LocalPosition": [1, 2, 3] },
                              "components": [ { "key": "fw.child.panel", "script": "UITransitionPanel" } ],
                              "children": [ { "key": "fw.grandchild", "name": "Grandchild" } ] } ] }
        ]
    })"));
    std::string events = WriteEvents("0.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Child at (1.0, 2.0, 3.0)"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Grandchild at (1.0, 2.0, 3.0)"), std::string::npos) << run.output;
}

// Where a touch must go to press the screen pixel (x, y) (from the lower left) of the landscape 960 x 640 screen:
// touches are given in the window points of the portrait device, half the pixels.
static std::string TouchPoint(double x, double y)
{
    return std::to_string(static_cast<int>(std::lround(y / 2.0))) + " " +
           std::to_string(static_cast<int>(std::lround(x / 2.0)));
}

// The playing-field scene plays the first generated level: a finger presses on the aim plane, drags and lets go
// so that the aim point lies on the line from the launcher to the level's only target; the shot brings the target
// down and the level is won with its score.
TEST_F(GrimblyHeadlessTest, TheFieldScenePlaysAGeneratedLevelToAWin)
{
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    std::vector<nlohmann::json> targets;
    for (const nlohmann::json& entry : level)
    {
        ASSERT_NE(entry["name"], "Block") << "the straight shot below needs a level without blocks";
        if (entry["name"] == "Target")
            targets.push_back(entry);
    }
    ASSERT_EQ(targets.size(), 1u);
    // The camera shows 32 pixels a unit around the origin; the aim point lies 2 units left of and 1 above the
    // finger, and the launcher's barrel stands at (-12, -7): a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = targets[0]["x"].get<double>() + 2.0, fingerY = targets[0]["y"].get<double>() - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Field.scene", true);
    // The launcher takes aim once the level's intro is over, 1.5 s after the start.
    std::string events = WriteEvents("2.0 touch 1 began " + start + "\n2.1 touch 1 moved " + point +
                                     "\n2.2 touch 1 moved " + point + "\n2.3 touch 1 ended " + point + "\n6.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "Level p1w1l01 won: score 1000, shots 1"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "lost"), std::string::npos) << run.output;
}

// The playing-field scene plays the first generated level with a moving platform: a shot aimed straight at the
// platform's switch flips the switch (its knob goes from red on the left to green on the right) and, while it is
// on, the platform heads for its other end. The shots bounce on and may pass the switch again later, so the
// screenshots follow the first pass.
TEST_F(GrimblyHeadlessTest, AShotThroughASwitchMovesItsPlatform)
{
    std::string levelName;
    nlohmann::json platform;
    for (int index = 1; index <= 60 && levelName.empty(); ++index)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "p1w2l%02d", index);
        nlohmann::json level = nlohmann::json::parse(
            ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (std::string(name) + ".json")));
        for (const nlohmann::json& entry : level)
            if (entry["name"] == "Platform")
                levelName = name, platform = entry;
    }
    ASSERT_FALSE(levelName.empty()) << "no level of the second world has a platform";
    const double switchX = platform["ax"].get<double>(), switchY = platform["ay"].get<double>();
    const double fromX = platform["x"].get<double>(), y = platform["y"].get<double>();
    // As in the test above: a finger at the switch plus (2, -1) aims the launcher straight at it.
    const std::string point = TouchPoint(480.0 + 32.0 * (switchX + 2.0), 320.0 + 32.0 * (switchY - 1.0));
    const std::string start = TouchPoint(480.0 + 32.0 * (switchX + 1.0), 320.0 + 32.0 * switchY);
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Field.scene", true,
                                            [&](nlohmann::json& scene)
                                            {
                                                for (nlohmann::json& object : scene["gameObjects"])
                                                    for (nlohmann::json& component : object["components"])
                                                        if (component.value("script", "") == "FieldLevelChooser")
                                                            component["fields"]["levelName"] = levelName;
                                            });
    const int shotCount = 16;
    std::string afterShots;
    for (int i = 0; i < shotCount; ++i)
        afterShots += std::to_string(2.5 + 0.25 * i) + " screenshot after-" + std::to_string(i) + ".png\n";
    std::string events =
        WriteEvents("1.9 screenshot before.png\n2.0 touch 1 began " + start + "\n2.1 touch 1 moved " + point +
                    "\n2.2 touch 1 moved " + point + "\n2.3 touch 1 ended " + point + "\n" + afterShots + "6.8 quit\n");
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events, "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    auto pixelX = [](double x) { return static_cast<int>(std::lround(480.0 + 32.0 * x)); };
    auto pixelY = [](double y) { return static_cast<int>(std::lround(320.0 - 32.0 * y)); };
    auto red = [](int r, int g, int b) { return r > 150 && g < 110 && b < 110; };
    auto green = [](int r, int g, int b) { return g > 140 && r < 150 && b < 120 && g > r + 40; };
    auto amber = [](int r, int g, int b) { return r > 180 && g > 120 && b < 120 && r > g + 20; };
    auto count = [&](const Picture& picture, double x0, double y0, double x1, double y1, auto test)
    { return picture.Count(pixelX(x0), pixelY(y1), pixelX(x1), pixelY(y0), test); };
    // The knob over the switch's square; the platform's tile (amber) at its start's left end and just beyond its
    // start's right end, where it shows once it has moved a unit toward its end.
    struct Look
    {
        int red, green, startLeft, beyondRight;
    };
    auto look = [&](const Picture& picture)
    {
        return Look{count(picture, switchX - 0.5, switchY - 0.5, switchX + 0.5, switchY + 0.5, red),
                    count(picture, switchX - 0.5, switchY - 0.5, switchX + 0.5, switchY + 0.5, green),
                    count(picture, fromX - 1.5, y - 0.3, fromX - 0.5, y + 0.3, amber),
                    count(picture, fromX + 1.5, y - 0.3, fromX + 2.5, y + 0.3, amber)};
    };
    Picture picture;
    ASSERT_TRUE(ReadScreenshot("before.png", picture));
    const Look before = look(picture);
    EXPECT_GT(before.red, 30) << "the switch's knob is red before the shot";
    EXPECT_GT(before.startLeft, 200) << "the platform stands at its start";
    int firstOn = -1;
    bool movedWhileOn = false;
    for (int i = 0; i < shotCount; ++i)
    {
        ASSERT_TRUE(ReadScreenshot("after-" + std::to_string(i) + ".png", picture));
        const Look after = look(picture);
        const bool on = after.green > before.green + 30 && after.red + 30 < before.red;
        if (firstOn < 0 && on)
            firstOn = i;
        if (firstOn >= 0 && !on)
            break;
        movedWhileOn = movedWhileOn ||
                       (on && before.startLeft > after.startLeft + 200 && after.beyondRight > before.beyondRight + 200);
    }
    ASSERT_GE(firstOn, 0) << "no screenshot shows the switch's knob green after the shot";
    EXPECT_TRUE(movedWhileOn) << "the platform left its start toward its end while the switch was on";
    // The shot's launch (each kind has its own), then the switch's click as the shot passes and its bounces.
    std::string launch;
    for (const nlohmann::json& entry : nlohmann::json::parse(
             ReadFile(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (levelName + ".json"))))
        if (entry["name"] == "ShotList")
            launch = entry["shot0"] == "Shots/Plain" ? "Fire" : "Fire" + entry["shot0"].get<std::string>().substr(6);
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> fired = sound.StartsOf(launch), clicked = sound.StartsOf("Switch"),
                           bounced = sound.StartsOf("Bounce");
    ASSERT_EQ(fired.size(), 1u) << launch << " " << RecordedSound::Describe(fired);
    ASSERT_FALSE(clicked.empty());
    ASSERT_FALSE(bounced.empty());
    EXPECT_GT(clicked[0], fired[0]) << RecordedSound::Describe(clicked);
    EXPECT_GT(bounced[0], fired[0]) << RecordedSound::Describe(bounced);
}

// The lists scene: a tap picks the first of the twenty items, a drag up the list scrolls it on until it rests and
// picks nothing (its scroll bar standing where the list rests), a tap shows the popup and a second tap keeps it, a
// press on empty space dismisses it, the draggable panel follows a finger, and the name field takes typed text
// and commits it on return. The camera shows 32 pixels a unit around the origin.
TEST_F(GrimblyHeadlessTest, TheListsScenePicksScrollsPopsUpAndDrags)
{
    auto at = [](double x, double y) { return TouchPoint(480.0 + 32.0 * x, 320.0 + 32.0 * y); };
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Lists.scene", true);
    std::string events = WriteEvents(
        "0.4 screenshot resting.png\n0.5 touch 1 began " + at(-9, 6.9) + "\n0.6 touch 1 ended " + at(-9, 6.9) + "\n" +
        "0.8 touch 1 began " + at(-9, -4) + "\n0.85 touch 1 moved " + at(-9, -2) + "\n0.9 touch 1 moved " + at(-9, 0) +
        "\n0.95 touch 1 moved " + at(-9, 2) + "\n1.0 touch 1 ended " + at(-9, 2) + "\n" + "2.3 touch 1 began " +
        at(4, 1) + "\n2.4 touch 1 ended " + at(4, 1) + "\n" + "2.8 touch 1 began " + at(4, 1) + "\n2.9 touch 1 ended " +
        at(4, 1) + "\n3.0 screenshot shown.png\n" + "3.3 touch 1 began " + at(3, -9) + "\n3.4 touch 1 ended " +
        at(3, -9) + "\n" + "3.8 touch 1 began " + at(11, -6) + "\n3.9 touch 1 moved " + at(9, -6) +
        "\n4.0 touch 1 moved " + at(7, -6) + "\n4.1 touch 1 ended " + at(7, -6) + "\n" + "4.3 touch 1 began " +
        at(4, 7.5) + "\n4.4 touch 1 ended " + at(4, 7.5) + "\n4.5 type Ann\n4.6 return\n" +
        "4.8 screenshot lists.png\n5.0 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    // Where the glide ends among the popup's lines depends on the machine's pace: the rest is checked on its own.
    const char* const kLines[] = {"Lists demo: 20 items, popup DISMISSED\n",
                                  "List picked Item 1\n",
                                  "Popup SHOWN\n",
                                  "Popup DISMISSED\n",
                                  "Panel DRAGGING\n",
                                  "Panel at 7.0, -6.0\n",
                                  "Name Field text: Ann\n",
                                  "Name Field commits Ann\n"};
    size_t from = 0;
    for (const char* line : kLines)
    {
        from = Find(run.output, line, from);
        ASSERT_NE(from, std::string::npos) << line << "\n" << run.output;
    }
    // The second tap kept the popup shown; the drag scrolled the list towards its end and picked nothing.
    EXPECT_EQ(Find(run.output, "Popup SHOWN\n", Find(run.output, "Popup SHOWN\n") + 1), std::string::npos)
        << run.output;
    EXPECT_EQ(Find(run.output, "List picked", Find(run.output, "List picked Item 1\n") + 1), std::string::npos)
        << run.output;
    const size_t rests = Find(run.output, "List rests at ", Find(run.output, "List picked Item 1\n"));
    ASSERT_NE(rests, std::string::npos) << run.output;
    const double restsAt = std::stod(run.output.substr(rests + 14));
    EXPECT_GT(restsAt, 0.05) << run.output;
    const size_t bar = Find(run.output, ", its bar at ", rests);
    ASSERT_NE(bar, std::string::npos) << run.output;
    EXPECT_NEAR(std::stod(run.output.substr(bar + 13)), std::min(restsAt, 1.0), 0.0011) << run.output;
    auto light = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    auto dark = [](int r, int g, int b) { return r < 80 && g < 80 && b < 110; };
    // Resting at its top, the list shows whole items only: none hangs out below its window (the bar's end).
    Picture resting;
    ASSERT_TRUE(ReadScreenshot("resting.png", resting)) << run.output;
    EXPECT_EQ(resting.Count(80, 565, 300, 640, light), 0) << "an item below the list's window";
    // The field shows the typed name and the items their labels, in the game's font (light and dark strokes).
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("lists.png", shot)) << run.output;
    EXPECT_GT(shot.Count(470, 60, 750, 100, light), 20) << "the name field's text";
    EXPECT_GT(shot.Count(80, 80, 300, 560, dark), 200) << "the items' labels";
    EXPECT_EQ(Find(run.output, "has no default font"), std::string::npos) << run.output;
}

// The textures level shows a checker and a round badge as stored (RGBA32) and as PVRTC at 4 and 2 bits a pixel,
// which this GPU lacks and the engine decodes: each compressed copy looks like the original.
TEST_F(GrimblyHeadlessTest, TheTexturesSceneShowsPVRTCTexturesDecodedInSoftware)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Textures.scene");
    std::string events = WriteEvents("0.5 screenshot textures.png\n0.7 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "WARNING: PVRTC texture format is not supported, decompressing texture"),
              std::string::npos);
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("textures.png", shot)) << run.output;
    // Mean colours of the middle of each picture (64 pixels a unit; columns at x -4.2, 0, 4.2; rows at y 1.6 and
    // -2.4).
    auto mean = [&shot](int cx, int cy)
    {
        std::vector<double> sum(3, 0.0);
        for (int y = cy - 60; y < cy + 60; ++y)
            for (int x = cx - 60; x < cx + 60; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] += shot.At(x, y)[c] / (120.0 * 120.0);
        return sum;
    };
    for (int row : {218, 474})
    {
        const std::vector<double> original = mean(211, row);
        for (int column : {480, 749})
        {
            const std::vector<double> compressed = mean(column, row);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(compressed[static_cast<size_t>(c)], original[static_cast<size_t>(c)], 16.0)
                    << "row " << row << " column " << column << " channel " << c;
        }
    }
    EXPECT_GT(shot.At(749, 474)[0], 200) << "the badge's warm middle at 2 bits a pixel";
    EXPECT_LT(shot.At(749 + 92, 474 + 92)[0], 80) << "its transparent corner shows the background";
}

TEST_F(GrimblyHeadlessTest, WindowedRunOnAVirtualDisplayPresentsWithoutGLErrors)
{
    if (!HasProgram(kVirtualDisplayRunner))
        GTEST_SKIP() << kVirtualDisplayRunner << " is not installed";
    fs::path frames = m_Folder / "frames";
    ProcessResult run = StartWindowed(
        {"--bundle", OXBEL_BUNDLE_DIR, "--frames", "5", "--png-dir", frames.string(), "--screen", "160x240@2"});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "-> applicationWillTerminate()\n"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "OpenGLES error"), std::string::npos) << run.output;
    int width = 0, height = 0;
    ASSERT_TRUE(PngSize(frames / "frame-00004.png", width, height)) << run.output;
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);
}

// The render-targets scene on a screenshot: the screen on the left shows the studio camera's texture (its orange
// background around the spinning cube), the glass pane on the right shows the red cube behind it through its grab
// pass, and the caption drawn with the demo font is a band of white strokes above them.
TEST_F(GrimblyHeadlessTest, TheRenderTargetsSceneShowsATexturedScreenGlassAndACaption)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/RenderTargets.scene");
    std::string events = WriteEvents("0.5 screenshot targets.png\n0.7 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("targets.png", shot)) << run.output;
    // (x, y) from the top left.
    auto pixel = [&](int x, int y)
    {
        const uint8_t* p = shot.At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> screen = pixel(250, 230);
    EXPECT_TRUE(screen[0] > 200 && screen[1] > 140 && screen[1] < 215 && screen[2] < 110)
        << "the studio's orange background on the screen: " << screen[0] << " " << screen[1] << " " << screen[2];
    const std::vector<int> glass = pixel(615, 320);
    EXPECT_TRUE(glass[0] > glass[1] + 40 && glass[0] > glass[2] + 40)
        << "the red cube through the glass: " << glass[0] << " " << glass[1] << " " << glass[2];
    auto whitePixels = [&](int y0, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < shot.width; ++x)
            {
                const std::vector<int> p = pixel(x, y);
                count += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(whitePixels(128, 162), 800) << "the caption's strokes";
    EXPECT_LT(whitePixels(172, 202), 20) << "nothing white below the caption";
}

// The settings scene through the player's touch path: the display tab slides its page in and turns the sound
// tab off; a quality radio button turns the selected one off; the sound tab brings the sound page back; a tap
// cycles the sound toggle; the volume knob dragged past the bar's end stops at 1 and the meter follows it.
TEST_F(GrimblyHeadlessTest, TheSettingsSceneAnswersTabsRadiosToggleAndSlider)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Settings.scene");
    std::string events = WriteEvents("0.8 touch 1 began 260 295\n0.9 touch 1 ended 260 295\n"
                                     "1.6 touch 1 began 160 323\n1.7 touch 1 ended 160 323\n"
                                     "2.2 touch 1 began 260 185\n2.3 touch 1 ended 260 185\n"
                                     "3.0 touch 1 began 202 240\n3.1 touch 1 ended 202 240\n"
                                     "3.5 touch 1 began 146 240\n3.6 touch 1 moved 146 300\n3.7 touch 1 moved 146 379\n"
                                     "3.8 touch 1 moved 146 420\n3.9 touch 1 ended 146 420\n4.4 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    const char* const kLines[] = {
        "Sound Tab: off\n", "Display Tab: on\n",         "Medium: off\n", "High: on\n", "Display Tab: off\n",
        "Sound Tab: on\n",  "Sound Toggle: Sound Off\n", "Volume: 1.00\n"};
    size_t at = 0;
    for (const char* line : kLines)
    {
        at = Find(run.output, line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << run.output;
    }
    EXPECT_NE(Find(run.output, "Volume: 0."), std::string::npos) << "the knob moves on the way\n" << run.output;
}

// The effects scene: a spark fountain on the left, a comet with a trail circling in the middle and a lamp's halo
// on the right, drawn over a dark background.
TEST_F(GrimblyHeadlessTest, TheEffectsSceneDrawsParticlesATrailAndAHalo)
{
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Effects.scene");
    std::string events = WriteEvents("1.0 screenshot effects.png\n1.2 quit\n");
    ProcessResult run = Start({"--bundle", bundle.string(), "--events", events});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    Picture shot;
    ASSERT_TRUE(ReadScreenshot("effects.png", shot)) << run.output;
    auto spark = [](int r, int, int b) { return r > 150 && r > b + 60; };
    auto trail = [](int r, int, int b) { return b > 120 && b > r + 40; };
    auto halo = [](int r, int, int b) { return r > 90 && r > b + 30; };
    EXPECT_GT(shot.Count(230, 120, 450, 380, spark), 200) << "warm sparks above the fountain";
    EXPECT_GT(shot.Count(400, 180, 650, 340, trail), 100) << "the comet's blue trail";
    EXPECT_GT(shot.Count(620, 150, 740, 270, halo), 2000) << "the lamp's warm halo";
    EXPECT_EQ(shot.Count(0, 0, 960, 60, spark), 0) << "nothing warm at the top of the view";
}

namespace
{
// A touch event of an event script on a point of the game's screens (world units, 32 pixels a unit around the
// origin); phase is "began" or "ended".
std::string TouchAt(double seconds, const char* phase, double x, double y)
{
    return std::to_string(seconds) + " touch 1 " + phase + " " + TouchPoint(480.0 + 32.0 * x, 320.0 + 32.0 * y) + "\n";
}

std::string TapAt(double seconds, double x, double y)
{
    return TouchAt(seconds, "began", x, y) + TouchAt(seconds + 0.1, "ended", x, y);
}

// The text of the first log line that holds part, from part to the end of the line.
std::string LineFrom(const std::string& output, const std::string& part)
{
    size_t at = output.find(part);
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}
} // namespace

// The game from its title: play, the first world, its first level; the shot wins the level, the result panel
// shows its stars, its next button takes the first tap to the second level, whose pause menu leads back to the
// level list. A second run on the same home folder finds the stars and the second level open. Screenshots on the
// way show the buttons' pressed faces while a finger is down, the screens' texts and icons: the worlds' progress
// and requirements, the intro's level number and best score, the queue of shots to come, the score at the top
// right, the panels' titles, the page dots and the stars of the level list and the result, the intro's burst,
// the launcher's muzzle flash and the bonus flashes; and the sound toggle on the level list, on the first visit
// as after a level. A tap where the pause button was leaves the result panel where it is.
TEST_F(GrimblyHeadlessTest, TheGameIsPlayedFromTheTitleToAWinAndKeepsTheProgress)
{
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_GAME_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    std::vector<nlohmann::json> targets;
    for (const nlohmann::json& entry : level)
        if (entry["name"] == "Target")
            targets.push_back(entry);
    ASSERT_EQ(targets.size(), 1u);
    // As on the playing-field level: a finger at the target plus (2, -1) aims straight at it.
    const double fingerX = targets[0]["x"].get<double>() + 2.0, fingerY = targets[0]["y"].get<double>() - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    // Events run on the wall clock; the waits leave room for slow frames and scene loads of sanitizer builds.
    // The intro shows for less than 2 s once the level's scene has loaded: screenshots every 0.4 s catch it.
    std::string introShots;
    const int introShotCount = 11;
    for (int i = 0; i < introShotCount; ++i)
        introShots += std::to_string(4.4 + 0.4 * i) + " screenshot intro-" + std::to_string(i) + ".png\n";
    // The bonus for the shots left over comes about 2 s after the win, one flash every 0.6 s.
    std::string bonusShots;
    const int bonusShotCount = 14;
    for (int i = 0; i < bonusShotCount; ++i)
        bonusShots += std::to_string(10.8 + 0.3 * i) + " screenshot bonus-" + std::to_string(i) + ".png\n";
    const std::string events =
        "0.8 screenshot title.png\n" + TouchAt(1.0, "began", 0, -1.5) +
        "1.3 screenshot pressed.png\n" +                                                          // title: play, held
        TouchAt(1.5, "ended", 0, -1.5) + "2.3 screenshot worlds.png\n" + TapAt(2.5, -10.5, 2.6) + // the first world
        "3.5 screenshot levels.png\n" + TapAt(4.0, -7.2, 5.1) +                                   // its first level
        introShots + "9.0 touch 1 began " + start + "\n9.1 touch 1 moved " + point + "\n9.2 touch 1 moved " + point +
        "\n9.3 touch 1 ended " + point + "\n9.3 screenshot fire.png\n" + "10.5 screenshot field.png\n" + bonusShots +
        "17.5 screenshot result.png\n" + TapAt(18.0, -13.6, 8.6) +   // where the pause button was
        "18.6 screenshot result-tapped.png\n" + TapAt(19.0, 4, -3) + // the result panel's next button, once
        TapAt(26.5, -13.6, 8.6) +                                    // the second level's pause button
        "27.3 screenshot paused.png\n" + TapAt(28.0, 3.5, -2.8) +    // the pause panel's menu button
        "35.0 screenshot menu.png\n" + TapAt(35.5, -12.5, -7.5) +    // the sound toggle, on the level list
        "36.2 screenshot sound-off.png\n36.5 quit\n";
    fs::path frames = m_Folder / "frames", wav = m_Folder / "sound.wav";
    ProcessResult run = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--png-dir",
                               frames.string(), "--png-every", "60", "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    size_t title = Find(run.output, "Menu: title");
    size_t worlds = Find(run.output, "Menu: worlds", title);
    size_t opened = Find(run.output, "Menu: levels of Meadow, page 1 (1 open, 0 stars)", worlds);
    size_t chosen = Find(run.output, "Menu: level 0 (p1w1l01)", opened);
    size_t won = Find(run.output, "Level p1w1l01 won: score", chosen);
    size_t result = Find(run.output, "Result of level p1w1l01: new best", won);
    size_t next = Find(run.output, "Level p1w1l02 starts", result);
    for (size_t step : {title, worlds, opened, chosen, won, result, next})
        ASSERT_NE(step, std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "lost"), std::string::npos) << run.output;
    const std::string resultLine = LineFrom(run.output, "Result of level p1w1l01");
    const std::string stars = resultLine.substr(resultLine.rfind(' ') + 1);
    EXPECT_NE(stars, "0") << resultLine;
    // Back in the menu, its scripts run again: the level list of the world just played, with the win counted.
    EXPECT_NE(Find(run.output, "Menu: levels of Meadow, page 1 (2 open, " + stars + " stars)", result),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::is_empty(frames));
    // The numbers are sprite texts in dark brown on the light faces: the score under the result's stars, and the
    // numbers of the two open levels (the first two buttons of the list's top row).
    auto brown = [](int r, int g, int b) { return r >= 70 && r <= 170 && g <= r - 25 && b <= 70; };
    Picture resultShot, menuShot;
    ASSERT_TRUE(ReadScreenshot("result.png", resultShot)) << run.output;
    ASSERT_TRUE(ReadScreenshot("menu.png", menuShot)) << run.output;
    EXPECT_GT(resultShot.Count(400, 280, 560, 330, brown), 500) << "the score on the result panel";
    EXPECT_GT(menuShot.Count(232, 130, 268, 180, brown), 40) << "the number of the first level";
    EXPECT_GT(menuShot.Count(347, 130, 383, 180, brown), 40) << "the number of the second level";
    // The level's backdrop shows in its painted colours: over a patch of sky and one of hills, the screenshot's
    // mean colour matches the generated picture's (its 40 x 20 field units span the picture, 32 screen pixels a unit).
    Picture fieldShot, backdrop;
    ASSERT_TRUE(ReadScreenshot("field.png", fieldShot)) << run.output;
    ASSERT_TRUE(
        ReadPicture(fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Backdrops" / "Meadow.png", backdrop));
    const int patches[2][4] = {{560, 120, 720, 200}, {600, 470, 760, 540}};
    for (const auto& patch : patches)
    {
        double screen[3] = {0, 0, 0}, painted[3] = {0, 0, 0};
        int count = 0;
        for (int y = patch[1]; y < patch[3]; ++y)
            for (int x = patch[0]; x < patch[2]; ++x, ++count)
            {
                const double u = ((x - 480) / 32.0 + 20) * backdrop.width / 40.0,
                             v = ((y - 320) / 32.0 + 10) * backdrop.height / 20.0;
                for (int c = 0; c < 3; ++c)
                {
                    screen[c] += fieldShot.At(x, y)[c];
                    painted[c] += backdrop.At(static_cast<int>(u), static_cast<int>(v))[c];
                }
            }
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(screen[c] / count, painted[c] / count, 12)
                << "channel " << c << " of the patch at " << patch[0] << ", " << patch[1];
    }

    // The world list before any win: the first world open, with its score (0) and, beside the star icon, its
    // stars; the second still needs 20 stars, the icon beside that number and "to open" under it. The texts are
    // light, the icon a yellow star, on the dark background under the buttons (rows 285-310 and 311-333).
    auto light = [](int r, int g, int b) { return r > 220 && g > 210 && b > 180; };
    auto star = [](int r, int g, int b) { return r > 200 && g > 110 && b < 90; };
    Picture worldsShot;
    ASSERT_TRUE(ReadScreenshot("worlds.png", worldsShot)) << run.output;
    const int firstWorldScore = worldsShot.Count(96, 284, 192, 311, light);
    EXPECT_GT(firstWorldScore, 40) << "the first world's score";
    EXPECT_GT(worldsShot.Count(96, 311, 192, 333, light), 120) << "the first world's stars";
    EXPECT_GT(worldsShot.Count(80, 311, 130, 333, star), 40) << "the star icon beside the first world's stars";
    EXPECT_EQ(worldsShot.Count(80, 284, 130, 311, star), 0) << "no icon beside the first world's score";
    EXPECT_GT(worldsShot.Count(340, 284, 400, 311, light), 80) << "the stars the second world needs";
    EXPECT_GT(worldsShot.Count(320, 311, 416, 333, light), 120) << "the second world's \"to open\"";
    EXPECT_GT(worldsShot.Count(325, 284, 360, 311, star), 40) << "the star icon beside the second world's need";
    EXPECT_EQ(worldsShot.Count(325, 311, 360, 333, star), 0) << "no icon beside \"to open\"";

    // The intro: "Level 1" in white on the banner, the best score in yellow under it, the score at the top right
    // (dark brown on its light panel), and an icon for each of the three shots at the bottom left.
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 170 && b < 140; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    Picture introShot;
    bool introFound = false;
    for (int i = 0; i < introShotCount && !introFound; ++i)
        introFound = ReadScreenshot("intro-" + std::to_string(i) + ".png", introShot) &&
                     introShot.Count(384, 90, 576, 130, white) > 400;
    ASSERT_TRUE(introFound) << "no screenshot shows the level's number on the intro's banner\n" << run.output;
    EXPECT_GT(introShot.Count(384, 160, 576, 200, yellow), 300) << "the best score under the banner";
    EXPECT_GT(introShot.Count(860, 45, 915, 85, brown), 120) << "the score at the top right";
    // The icons (one unit apart) start at the queue's anchor, right of the launcher; a shot fired takes the first
    // away and moves the others up.
    for (int x : {208, 240, 272})
        EXPECT_GT(introShot.Count(x - 12, 605, x + 12, 630, blue), 300) << "the queue's icon at x " << x;
    for (int x : {208, 240})
        EXPECT_GT(fieldShot.Count(x - 12, 605, x + 12, 630, blue), 300) << "the queue's icon at x " << x;
    EXPECT_EQ(fieldShot.Count(260, 605, 284, 630, blue), 0) << "the last place of the queue, free after a shot";

    // The result: its title above the stars, and the score, counted up to the result's, at the top right (dark
    // under the panels' dimming overlay).
    auto dark = [](int r, int g, int b) { return r < 110 && g < 80 && b < 60 && r > g && g >= b; };
    EXPECT_GT(resultShot.Count(320, 140, 640, 182, brown), 500) << "the result panel's title";
    EXPECT_GT(resultShot.Count(800, 45, 915, 85, dark), 700) << "the level's score at the top right";

    // The animated sprites and effects. The level list opens on its first page: the first of the three page dots
    // lit (white and larger), the others dim; the first level's three stars are off before the win. After it, as
    // many of them as the level earned are on (yellow), the second level's are off, and the result panel's stars
    // that were earned played their animation to a yellow star while the others stay dim.
    const int starCount = std::stoi(stars);
    auto grey = [](int r, int, int b) { return r > 60 && b > 60 && r < 200; };
    Picture levelsShot;
    ASSERT_TRUE(ReadScreenshot("levels.png", levelsShot)) << run.output;
    EXPECT_GT(levelsShot.Count(441, 579, 461, 599, white), 100) << "the first page's dot, lit";
    for (int x : {480, 509})
    {
        EXPECT_EQ(levelsShot.Count(x - 10, 579, x + 10, 599, white), 0) << "the page dot at x " << x;
        EXPECT_GT(levelsShot.Count(x - 10, 579, x + 10, 599, grey), 50) << "the dim page dot at x " << x;
    }
    EXPECT_EQ(levelsShot.Count(212, 191, 288, 219, star), 0) << "the first level's stars before the win";
    for (int i = 0; i < 3; ++i)
    {
        const int first = menuShot.Count(214 + 24 * i, 193, 238 + 24 * i, 217, star);
        const int second = menuShot.Count(329 + 24 * i, 193, 353 + 24 * i, 217, star);
        const int onResult =
            resultShot.Count(354 + 96 * i, (i == 1 ? 194 : 210), 414 + 96 * i, (i == 1 ? 254 : 270), star);
        if (i < starCount)
        {
            EXPECT_GT(first, 80) << "the first level's star " << i << " of " << stars;
            EXPECT_GT(onResult, 600) << "the result's star " << i << " of " << stars;
        }
        else
        {
            EXPECT_EQ(first, 0) << "the first level's star " << i << " of " << stars;
            EXPECT_EQ(onResult, 0) << "the result's star " << i << " of " << stars;
        }
        EXPECT_EQ(second, 0) << "the second level's star " << i;
    }
    // The intro's burst at the level controller (the middle of the screen, where nothing else is drawn then), the
    // launcher's muzzle flash in the frame of the release, and a bonus flash in the middle for a shot left over.
    auto bright = [](int r, int g, int) { return r > 200 && g > 180; };
    auto flash = [](int r, int g, int b) { return r > 230 && g > 150 && b < 150; };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 140; };
    int burst = 0;
    for (int i = 0; i < introShotCount; ++i)
        if (Picture shot; ReadScreenshot("intro-" + std::to_string(i) + ".png", shot))
            burst = std::max(burst, shot.Count(400, 240, 560, 400, bright));
    EXPECT_GT(burst, 500) << "the intro's burst in the middle of the screen";
    Picture fireShot;
    ASSERT_TRUE(ReadScreenshot("fire.png", fireShot)) << run.output;
    EXPECT_GT(fireShot.Count(40, 440, 260, 600, flash), 100) << "the launcher's muzzle flash";
    EXPECT_EQ(introShot.Count(40, 440, 260, 600, flash), 0) << "no muzzle flash before the shot";
    int bonus = 0;
    for (int i = 0; i < bonusShotCount; ++i)
        if (Picture shot; ReadScreenshot("bonus-" + std::to_string(i) + ".png", shot))
            bonus = std::max(bonus, shot.Count(430, 280, 530, 360, gold));
    EXPECT_GT(bonus, 300) << "a bonus flash for a shot left over";

    // The controls: the title's play button held down shows its pressed face (lower, darker: no bright orange
    // left); a tap where the pause button was leaves the result panel with its stars (the pause button went with
    // the panel); the second level's pause panel has its title; the sound toggle is on the level list on the first
    // visit as after a level, and a tap turns it to sound off (a red cross).
    auto orange = [](int r, int g, int b) { return r > 235 && g > 140 && b < 110; };
    auto roundBlue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto cross = [](int r, int g, int b) { return r > 200 && g < 130 && b < 130; };
    Picture titleShot, pressedShot, tappedShot, pausedShot, soundOffShot;
    ASSERT_TRUE(ReadScreenshot("title.png", titleShot)) << run.output;
    ASSERT_TRUE(ReadScreenshot("pressed.png", pressedShot)) << run.output;
    EXPECT_GT(titleShot.Count(400, 280, 560, 440, orange), 3000) << "the play button";
    EXPECT_EQ(pressedShot.Count(400, 280, 560, 440, orange), 0) << "the play button held down";
    EXPECT_GT(pressedShot.Count(400, 280, 560, 440, [](int r, int g, int b) { return r > 150 && g > 80 && b < 80; }),
              3000)
        << "the play button's pressed face";
    ASSERT_TRUE(ReadScreenshot("result-tapped.png", tappedShot)) << run.output;
    for (int i = 0; i < starCount; ++i)
        EXPECT_GT(tappedShot.Count(354 + 96 * i, (i == 1 ? 194 : 210), 414 + 96 * i, (i == 1 ? 254 : 270), star), 600)
            << "the result's star " << i << " after a tap where the pause button was";
    ASSERT_TRUE(ReadScreenshot("paused.png", pausedShot)) << run.output;
    EXPECT_GT(pausedShot.Count(384, 150, 576, 200, brown), 500) << "the pause panel's title";
    ASSERT_TRUE(ReadScreenshot("sound-off.png", soundOffShot)) << run.output;
    for (const Picture* shot : {&levelsShot, &menuShot, &soundOffShot})
        EXPECT_GT(shot->Count(50, 530, 110, 590, roundBlue), 1000) << "the sound toggle on the level list";
    EXPECT_EQ(menuShot.Count(80, 540, 110, 580, cross), 0) << "the sound toggle, on";
    EXPECT_GT(soundOffShot.Count(80, 540, 110, 580, cross), 30) << "the sound toggle, off";

    // The menu's music plays from the title on, through the opening of the world (the title's play button and the
    // world's button click), until the level is chosen 1.5 s later: at every step from its start to two thirds of
    // a second after the world's click (a run late on its frames hears a second of script in two thirds of a
    // second) the recording holds it, and it is gone while the player aims in the level.
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> music = sound.StartsOf("MenuMusic"), clicks = sound.StartsOf("Click"),
                           fired = sound.StartsOf("Fire");
    ASSERT_FALSE(music.empty());
    ASSERT_GE(clicks.size(), 2u) << RecordedSound::Describe(clicks);
    ASSERT_EQ(fired.size(), 1u);
    for (int step = music[0]; step <= clicks[1] + 20; step += 5)
        EXPECT_NEAR(sound.GainAt("MenuMusic", music[0], step), 1.0, 0.1)
            << "the music at step " << step << ", the world's click at " << clicks[1];
    EXPECT_NEAR(sound.GainAt("MenuMusic", music[0], fired[0] - 10), 0.0, 0.05) << "the music while aiming";

    // The player starts again on the same home folder: the first world's level list shows the stars and the
    // second level open. The world list shows the first world's score, now a number of four digits, and the
    // sound toggle still off.
    ProcessResult again = Start(
        {"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events",
         WriteEvents(TapAt(1.0, 0, -1.5) + "2.3 screenshot worlds.png\n" + TapAt(2.5, -10.5, 2.6) + "4.0 quit\n")});
    ASSERT_EQ(again.status, 0) << "signal " << again.signal << "\n" << again.output;
    EXPECT_EQ(LineFrom(again.output, "Menu: levels of Meadow"),
              "Menu: levels of Meadow, page 1 (2 open, " + stars + " stars)")
        << again.output;
    ASSERT_TRUE(ReadScreenshot("worlds.png", worldsShot)) << again.output;
    EXPECT_GT(worldsShot.Count(96, 284, 192, 311, light), 2 * firstWorldScore) << "the first world's score";
    EXPECT_GT(worldsShot.Count(80, 311, 130, 333, star), 40) << "the star icon beside the first world's stars";
    EXPECT_GT(worldsShot.Count(80, 540, 110, 580, cross), 30) << "the sound toggle, still off";
}

// The first level lost: three shots fired straight up from the launcher miss the target, and once they are spent
// the failure panel comes with its title, its retry button (an arrow in a ring) and without the skip button, since
// the level was never won. A tap where the pause button was leaves the panel where it is.
TEST_F(GrimblyHeadlessTest, TheGameShowsTheFailurePanelWhenTheShotsRunOut)
{
    // A finger at the launcher's x plus 2 aims straight up (the aim point sits 2 units left of the finger).
    std::string events = TapAt(1.0, 0, -1.5) + TapAt(2.5, -10.5, 2.6) + TapAt(4.0, -7.2, 5.1);
    for (double seconds : {9.0, 9.6, 10.2})
        events += TapAt(seconds, -10, 0);
    // The shots bounce for several seconds, and the panel comes 5 s after the last one is spent (about 24 s in).
    events += "34 screenshot failed.png\n" + TapAt(34.3, -13.6, 8.6) + "35.0 screenshot failed-tapped.png\n35.3 quit\n";
    // The player has switched the sound off: nothing of the menu, the shots, their bounces or the lost level is
    // heard.
    const nlohmann::json soundKeys = GameLiteralsFile()["soundKeys"];
    ASSERT_TRUE(SeedPreferences(m_Folder / "home",
                                [&](UserDefaults& seed)
                                {
                                    seed.SetInteger(soundKeys["effects"], 0);
                                    seed.SetInteger(soundKeys["music"], 0);
                                }));
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "has no animation"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Level p1w1l01 lost: score 0"), std::string::npos) << run.output;
    EXPECT_EQ(Find(run.output, "Level p1w1l01 won"), std::string::npos) << run.output;
    auto brown = [](int r, int g, int b) { return r >= 70 && r <= 170 && g <= r - 25 && b <= 70; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    Picture failed, tapped;
    ASSERT_TRUE(ReadScreenshot("failed.png", failed)) << run.output;
    EXPECT_GT(failed.Count(320, 190, 640, 240, brown), 800) << "the failure panel's title";
    EXPECT_GT(failed.Count(320, 355, 384, 415, blue), 500) << "the menu button";
    EXPECT_EQ(failed.Count(576, 355, 640, 415, blue), 0) << "no skip button on a level never won";
    EXPECT_GT(failed.Count(420, 324, 540, 444, white), 300) << "the retry button's arrow";
    EXPECT_EQ(failed.Count(474, 377, 486, 389, white), 0) << "the retry button's middle, inside the arrow's ring";
    ASSERT_TRUE(ReadScreenshot("failed-tapped.png", tapped)) << run.output;
    EXPECT_GT(tapped.Count(320, 190, 640, 240, brown), 800)
        << "the failure panel's title after a tap on the pause button's place";
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    EXPECT_TRUE(sound.IsSilent());
}

namespace
{
struct ControlBox
{
    std::string name;
    double left, bottom, right, top;
};

// The boxes of the UI controls of a scene description, where its screens and panels show them: a panel stands where
// its bringing-in transition ends.
void CollectControlBoxes(const nlohmann::json& object, double x, double y, std::vector<ControlBox>& boxes)
{
    const nlohmann::json position =
        object.value("transform", nlohmann::json::object()).value("m_LocalPosition", nlohmann::json::array({0, 0, 0}));
    x += position[0].get<double>();
    y += position[1].get<double>();
    const nlohmann::json components = object.value("components", nlohmann::json::array());
    bool control = false;
    for (const nlohmann::json& component : components)
    {
        const std::string script = component.value("script", std::string());
        control = control || script == "UIButton" || script == "UICycleButton" || script == "UIObjectButton";
        if (script == "UITransitionPanel")
        {
            const nlohmann::json& shown =
                component["fields"]["transitions"]["transitions"][0]["elementParams"][0]["endVector"];
            x += shown[0].get<double>() - position[0].get<double>();
            y += shown[1].get<double>() - position[1].get<double>();
        }
    }
    for (const nlohmann::json& component : components)
        if (control && component.value("class", std::string()) == "BoxCollider")
        {
            const nlohmann::json& size = component["fields"]["m_Size"];
            const double halfWidth = size[0].get<double>() / 2, halfHeight = size[1].get<double>() / 2;
            boxes.push_back(
                {object.value("name", std::string()), x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight});
        }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        CollectControlBoxes(child, x, y, boxes);
}
} // namespace

// Every control of the menu's screens and of the game scenes' panels lies inside the picture on 3:2, 4:3 and 16:9
// screens and the small one: the cameras show 10 units above and below the middle, 11.25 on a 4:3 screen, so that
// a 4:3 screen sees as much width as a 3:2 one.
TEST(GrimblyLayout, EveryControlLiesInsideTheScreen)
{
    std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Project.json");
    const nlohmann::json project = nlohmann::json::parse(input, nullptr, true, true);
    std::vector<ControlBox> boxes;
    for (const nlohmann::json& scene : project["gameScenes"])
        for (const nlohmann::json& object : scene["gameObjects"])
            CollectControlBoxes(object, 0, 0, boxes);
    ASSERT_GT(boxes.size(), 100u);
    struct Screen
    {
        int width, height;
        double halfHeight;
    };
    for (const Screen& screen :
         {Screen{960, 640, 10}, Screen{1024, 768, 11.25}, Screen{1136, 640, 10}, Screen{480, 320, 10}})
    {
        const double halfWidth = screen.halfHeight * screen.width / screen.height;
        for (const ControlBox& box : boxes)
            EXPECT_TRUE(box.left >= -halfWidth && box.right <= halfWidth && box.bottom >= -screen.halfHeight &&
                        box.top <= screen.halfHeight)
                << box.name << " at " << screen.width << " x " << screen.height << ": [" << box.left << ", "
                << box.right << "] x [" << box.bottom << ", " << box.top << "]";
    }
}

// The menu on a 4:3 screen (1024 x 768): the title's border is background only and its side buttons, the outer
// world buttons and the level list's arrows stand where the 4:3 camera puts them, whole. Two fingers on two
// buttons of the world list at once (a world and the back button) act once: one screen follows, never both.
TEST_F(GrimblyHeadlessTest, TheMenuFitsA4To3ScreenAndTwoFingersActOnce)
{
    // World units to pixels (from the top left) and to touch points (one a pixel, on the portrait device).
    const double pixelsPerUnit = 384.0 / 11.25;
    auto pixelX = [&](double x) { return static_cast<int>(std::lround(512 + x * pixelsPerUnit)); };
    auto pixelY = [&](double y) { return static_cast<int>(std::lround(384 - y * pixelsPerUnit)); };
    auto touch = [&](double seconds, int finger, const char* phase, double x, double y)
    {
        return std::to_string(seconds) + " touch " + std::to_string(finger) + " " + phase + " " +
               std::to_string(768 - pixelY(y)) + " " + std::to_string(pixelX(x)) + "\n";
    };
    auto tap = [&](double seconds, double x, double y)
    { return touch(seconds, 1, "began", x, y) + touch(seconds + 0.1, 1, "ended", x, y); };
    const std::string events = "1.0 screenshot title.png\n" + tap(1.2, 0, -1.5) + "2.8 screenshot worlds.png\n" +
                               tap(3.0, -10.5, 2.6) + "4.5 screenshot levels.png\n" + tap(5.0, -12.5, 7.5) +
                               touch(6.5, 1, "began", -10.5, 2.6) + touch(6.5, 2, "began", -12.5, 7.5) +
                               touch(6.6, 1, "ended", -10.5, 2.6) + touch(6.6, 2, "ended", -12.5, 7.5) + "8.0 quit\n";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--screen", "1024x768@1", "--events", WriteEvents(events)});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    size_t worlds = Find(run.output, "Menu: worlds", Find(run.output, "Menu: levels of Meadow"));
    ASSERT_NE(worlds, std::string::npos) << run.output;
    const bool levels = Find(run.output, "Menu: levels of", worlds) != std::string::npos;
    const bool title = Find(run.output, "Menu: title", worlds) != std::string::npos;
    EXPECT_NE(levels, title) << "two fingers at once: one screen follows\n" << run.output;

    Picture shot;
    auto read = [&](const char* name)
    { return ReadPicture(m_Folder / "home" / "Documents" / name, shot) && shot.width == 1024 && shot.height == 768; };
    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 80 && g > 100; };
    auto light = [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; };
    // Counts the pixels that pass in a box of the world (middle and size in units).
    auto inBox = [&](double x, double y, double width, double height, auto test)
    {
        const double halfWidth = width / 2, halfHeight = height / 2;
        return shot.Count(pixelX(x - halfWidth), pixelY(y + halfHeight), pixelX(x + halfWidth), pixelY(y - halfHeight),
                          test);
    };
    ASSERT_TRUE(read("title.png")) << run.output;
    const uint8_t* background = shot.At(512, 700);
    auto notBackground = [&](int r, int g, int b)
    { return std::abs(r - background[0]) + std::abs(g - background[1]) + std::abs(b - background[2]) > 12; };
    EXPECT_EQ(shot.Count(0, 0, 1024, 4, notBackground) + shot.Count(0, 764, 1024, 768, notBackground) +
                  shot.Count(0, 0, 4, 768, notBackground) + shot.Count(1020, 0, 1024, 768, notBackground),
              0)
        << "the title's border";
    for (double x : {-12.5, 12.5})
        EXPECT_GT(inBox(x, -7.5, 2.25, 2.25, blue), 1500) << "the title's button at x " << x;
    ASSERT_TRUE(read("worlds.png")) << run.output;
    for (double x : {-10.5, 10.5})
        EXPECT_GT(inBox(x, 2.6, 6.5, 2.75, light), 2000) << "the world button at x " << x;
    ASSERT_TRUE(read("levels.png")) << run.output;
    EXPECT_GT(inBox(-12.5, 7.5, 2.25, 2.25, blue), 1500) << "the level list's back button";
    EXPECT_GT(inBox(12.5, 0, 2, 2, [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; }), 60)
        << "the next page's arrow";
}

// The first level played from its level list with the music off, by a player whose stars are one short of the
// second world: the recording holds the plain shot's launch and the launcher's reload, the hit and fall of the
// target, the shot's bounces, a bonus chime for each shot left over and the unlock jingle, in that order; the aim
// marker fades in while the finger holds still; the notice over the field says that a world is open. The player is
// killed as soon as the result panel shows: its preferences file already holds the win. Started again, the player
// signs in to the game service, whose leaderboard shows the score reported.
TEST_F(GrimblyHeadlessTest, AWonLevelSoundsShowsItsNoticeAndIsKeptWhenThePlayerIsKilledAtItsResult)
{
    const nlohmann::json literals = GameLiteralsFile();
    const nlohmann::json& keys = literals["preferences"];
    const std::string world = literals["worlds"][0], nextWorld = literals["worlds"][1];
    const fs::path preferencesPath = m_Folder / "home" / "Documents" / "PlayerPrefs";
    ASSERT_TRUE(SeedPreferences(
        m_Folder / "home",
        [&](UserDefaults& seed)
        {
            seed.SetInteger(literals["soundKeys"]["music"], 0);
            seed.SetInteger(keys["menuReturn"], 1); // the menu opens on the level list of the world played last
            seed.SetString(keys["worldName"], world);
            seed.SetInteger(keys["levelNumber"], 0);
            seed.SetInteger(keys["requiredStarsPrefix"].get<std::string>() + nextWorld, 20);
            seed.SetInteger(Md5Hex(keys["worldStarsPrefix"].get<std::string>() + world), 19 ^ kProtectedMask);
        }));
    nlohmann::json level = nlohmann::json::parse(
        ReadFile(fs::path(OXBEL_GAME_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / "p1w1l01.json"));
    double targetX = 0.0, targetY = 0.0;
    for (const nlohmann::json& entry : level)
        if (entry["name"] == "Target")
            targetX = entry["x"], targetY = entry["y"];
    // As in the game's first session: a finger at the target plus (2, -1) aims straight at it. The finger first
    // holds still one unit left of and above that point while the marker fades in.
    const double fingerX = targetX + 2.0, fingerY = targetY - 1.0;
    const std::string point = TouchPoint(480.0 + 32.0 * fingerX, 320.0 + 32.0 * fingerY);
    const std::string start = TouchPoint(480.0 + 32.0 * (fingerX - 1.0), 320.0 + 32.0 * (fingerY + 1.0));
    // The script's clock runs from the launch: the first tap waits until the menu has surely started.
    std::string events = TapAt(3.0, -7.2, 5.1) + "7.5 screenshot aim-before.png\n7.6 touch 1 began " + start + "\n";
    const int fadeShotCount = 14;
    for (int i = 0; i < fadeShotCount; ++i)
        events += std::to_string(7.65 + 0.05 * i) + " screenshot aim-" + std::to_string(i) + ".png\n";
    events += "8.4 touch 1 moved " + point + "\n8.5 touch 1 moved " + point + "\n8.6 touch 1 ended " + point + "\n";
    // The bonus comes about 2 s after the win, the notice 1.5 s later and stays; the result panel 2 s after it.
    const int noticeShotCount = 12;
    for (int i = 0; i < noticeShotCount; ++i)
        events += std::to_string(11.9 + 0.3 * i) + " screenshot notice-" + std::to_string(i) + ".png\n";
    events += "40 quit\n";
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", WriteEvents(events), "--audio-wav", wav.string()},
              "Result of level p1w1l01");
    ASSERT_EQ(run.signal, SIGKILL) << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Menu: levels of Meadow, page 1 (1 open, 0 stars)"), std::string::npos) << run.output;
    ASSERT_NE(Find(run.output, "Level p1w1l01 won"), std::string::npos) << run.output;
    const std::string resultLine = LineFrom(run.output, "Result of level p1w1l01: new best");
    ASSERT_FALSE(resultLine.empty()) << run.output;
    const int stars = std::stoi(resultLine.substr(resultLine.rfind(' ') + 1));

    // The preferences file holds the win: the level's stars, the second level open, the world's stars and score.
    int worldScore = 0;
    {
        UserDefaults saved;
        ASSERT_TRUE(saved.Open(preferencesPath.string()));
        EXPECT_GE(stars, 1);
        EXPECT_EQ(ProtectedInt(saved, keys["starsPrefix"].get<std::string>() + "0"), stars);
        EXPECT_EQ(ProtectedInt(saved, keys["unlockedPrefix"].get<std::string>() + world), 1);
        EXPECT_EQ(ProtectedInt(saved, keys["worldStarsPrefix"].get<std::string>() + world), 19 + stars);
        worldScore = ProtectedInt(saved, keys["worldScorePrefix"].get<std::string>() + world);
        EXPECT_GT(worldScore, 0);
    }

    // What was heard, by the frame each sound started in.
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    std::map<std::string, std::vector<int>> starts;
    for (const char* clip : {"Fire", "FireSpread", "FireBomb", "FireSplit", "Reload", "TargetHit", "TargetDown",
                             "Bounce", "Bonus", "Unlock", "MenuMusic", "Explosion", "Switch"})
        starts[clip] = sound.StartsOf(clip);
    std::string heard;
    for (const auto& [clip, steps] : starts)
        heard += clip + " " + RecordedSound::Describe(steps) + "\n";
    for (const char* once : {"Fire", "Reload", "TargetDown", "Unlock"})
        ASSERT_EQ(starts[once].size(), 1u) << once << "\n" << heard;
    for (const char* never : {"FireSpread", "FireBomb", "FireSplit", "MenuMusic", "Explosion", "Switch"})
        EXPECT_TRUE(starts[never].empty()) << never << "\n" << heard;
    ASSERT_EQ(starts["Bonus"].size(), 2u) << heard;
    ASSERT_FALSE(starts["Bounce"].empty()) << heard;
    const int fire = starts["Fire"][0];
    EXPECT_EQ(starts["Reload"][0], fire) << "the reload's click is a quarter second into its clip\n" << heard;
    // The target's hit starts with its fall, often with a bounce of the shot: the three are told apart together.
    EXPECT_GT(starts["TargetDown"][0], fire) << heard;
    const std::vector<double> hit =
        sound.GainsOfClipsAt({"TargetHit", "TargetDown", "Bounce"}, starts["TargetDown"][0]);
    EXPECT_NEAR(hit[0], 1.0, 0.15) << "the target's hit\n" << heard;
    EXPECT_NEAR(hit[1], 1.0, 0.15) << "the target's fall\n" << heard;
    EXPECT_GT(starts["Bounce"][0], fire) << heard;
    EXPECT_GT(starts["Bonus"][0], starts["TargetDown"][0]) << heard;
    EXPECT_GT(starts["Unlock"][0], starts["Bonus"][1]) << heard;

    // The marker fades in over half a second: none of it before the press, then more of it from screenshot to
    // screenshot, part of the way at some point, and all of it in the end.
    Picture before;
    ASSERT_TRUE(ReadScreenshot("aim-before.png", before));
    const int markerX = static_cast<int>(std::lround(480.0 + 32.0 * (fingerX - 3.0)));
    const int markerY = static_cast<int>(std::lround(320.0 - 32.0 * (fingerY + 2.0)));
    std::vector<double> opacities;
    for (int i = 0; i < fadeShotCount; ++i)
        if (Picture shot; ReadScreenshot("aim-" + std::to_string(i) + ".png", shot))
            opacities.push_back(MarkerOpacity(shot, before, markerX, markerY));
    std::string fade;
    for (double opacity : opacities)
        fade += std::to_string(opacity) + " ";
    ASSERT_GE(opacities.size(), 3u) << fade;
    for (size_t i = 1; i < opacities.size(); ++i)
        EXPECT_GE(opacities[i], opacities[i - 1] - 0.05) << fade;
    EXPECT_GT(opacities.back(), 0.85) << fade;
    EXPECT_TRUE(std::any_of(opacities.begin(), opacities.end(), [](double o) { return o > 0.15 && o < 0.85; })) << fade;

    // The notice: a red banner at the top with its white text.
    auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    int noticeText = 0;
    for (int i = 0; i < noticeShotCount; ++i)
        if (Picture shot;
            ReadScreenshot("notice-" + std::to_string(i) + ".png", shot) && shot.Count(310, 10, 650, 80, red) > 5000)
            noticeText = std::max(noticeText, shot.Count(310, 10, 650, 80, white));
    EXPECT_GT(noticeText, 400) << "the notice's text on its banner";

    // The bonus popups stand in two rows over the queue's icons, right of the launcher: none of them reaches the
    // launcher or the wall beside it.
    auto popup = [](int r, int g, int b) { return r > 200 && g > 170 && b < 120; };
    int overQueue = 0, overLauncher = 0;
    for (int i = 0; i < noticeShotCount; ++i)
        if (Picture shot; ReadScreenshot("notice-" + std::to_string(i) + ".png", shot))
        {
            overQueue = std::max(overQueue, shot.Count(176, 540, 300, 600, popup));
            overLauncher = std::max(overLauncher, shot.Count(0, 480, 176, 640, popup));
        }
    EXPECT_GT(overQueue, 100) << "the bonus popups over the queue";
    EXPECT_EQ(overLauncher, 0) << "bonus popups over the launcher or the wall";

    // Started again: the title signs in to the game service a second after it shows, and its leaderboards button
    // shows the world's board with the score reported at the win (a press before the sign-in would sign in).
    ProcessResult again = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events",
                                 WriteEvents(TapAt(4.0, 6.5, -7.5) + TapAt(5.5, 6.5, -7.5) + "6.5 quit\n")});
    ASSERT_EQ(again.status, 0) << "signal " << again.signal << "\n" << again.output;
    EXPECT_EQ(Find(again.output, "Exception"), std::string::npos) << again.output;
    const std::string board = LineFrom(again.output, "[Leaderboard]");
    EXPECT_NE(board.find("\"" + literals["leaderboards"]["worlds"][0].get<std::string>() + "\": 1. "),
              std::string::npos)
        << again.output;
    EXPECT_EQ(board.substr(board.rfind(' ') + 1), std::to_string(worldScore)) << board;
}

// The playing-field scene plays the first generated level whose shots begin with a bomb and a spreading shot,
// both fired straight up: each sounds its own launch, and the bomb its blast when it explodes.
TEST_F(GrimblyHeadlessTest, ABombAndASpreadingShotSoundTheirLaunchesAndTheBlast)
{
    std::string levelName;
    for (int world = 1; world <= 4 && levelName.empty(); ++world)
        for (int index = 1; index <= 60 && levelName.empty(); ++index)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "p1w%dl%02d", world, index);
            for (const nlohmann::json& entry : nlohmann::json::parse(ReadFile(
                     fs::path(OXBEL_BUNDLE_DIR) / "ContentImages" / "Game" / "Levels" / (std::string(name) + ".json"))))
                if (entry["name"] == "ShotList" && entry.value("shot0", "") == "Shots/Bomb" &&
                    entry.value("shot1", "") == "Shots/Spread")
                    levelName = name;
        }
    ASSERT_FALSE(levelName.empty()) << "no level begins with a bomb and a spreading shot";
    fs::path bundle = MakeBundleOfDemoScene("Assets/Scenes/Field.scene", true,
                                            [&](nlohmann::json& scene)
                                            {
                                                for (nlohmann::json& object : scene["gameObjects"])
                                                    for (nlohmann::json& component : object["components"])
                                                        if (component.value("script", "") == "FieldLevelChooser")
                                                            component["fields"]["levelName"] = levelName;
                                            });
    // A finger at the launcher's x plus 2 aims straight up (the aim point sits 2 units left of the finger). The
    // script's clock runs from the launch; the taps wait until the level's intro is surely over.
    fs::path wav = m_Folder / "sound.wav";
    ProcessResult run =
        Start({"--bundle", bundle.string(), "--events",
               WriteEvents(TapAt(3.5, -10, 0) + TapAt(4.1, -10, 0) + "8.5 quit\n"), "--audio-wav", wav.string()});
    ASSERT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(Find(run.output, "Exception"), std::string::npos) << run.output;
    RecordedSound sound(GameClipFolder());
    ASSERT_TRUE(sound.Load(wav));
    const std::vector<int> bomb = sound.StartsOf("FireBomb"), spread = sound.StartsOf("FireSpread"),
                           blast = sound.StartsOf("Explosion");
    ASSERT_EQ(bomb.size(), 1u) << RecordedSound::Describe(bomb) << "\n" << run.output;
    ASSERT_EQ(spread.size(), 1u) << RecordedSound::Describe(spread);
    EXPECT_GT(spread[0], bomb[0]);
    ASSERT_EQ(blast.size(), 1u) << RecordedSound::Describe(blast);
    EXPECT_GT(blast[0], bomb[0]);
    EXPECT_TRUE(sound.StartsOf("Fire").empty()) << "the plain shot's launch";
}

namespace
{
// The player in a window on a virtual display of the test's own, running while the test looks at the window and
// clicks into it; stopped (if it still runs) when the test ends.
class WindowedPlayer
{
public:
    WindowedPlayer(VirtualDisplay& display, const fs::path& folder, std::vector<std::string> arguments)
        : m_Display(display), m_Log(folder / "windowed.txt")
    {
        arguments.insert(arguments.begin(), {GRIMBLY_PATH, "--home", (folder / "home").string()});
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable)
            if (strncmp(*variable, "DISPLAY=", 8) != 0 && strncmp(*variable, "WAYLAND_DISPLAY=", 16) != 0)
                environment.push_back(*variable);
        environment.push_back("DISPLAY=" + display.GetName());
        std::vector<char*> argv, envp;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, m_Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_Child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Child = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~WindowedPlayer()
    {
        if (m_Child > 0)
        {
            kill(m_Child, SIGKILL);
            waitpid(m_Child, nullptr, 0);
        }
    }

    std::string Output() const { return ReadFile(m_Log); }
    // Waits until the output has text after position from (at most seconds); its position, or npos.
    size_t WaitForOutput(const std::string& text, size_t from = 0, double seconds = 300.0)
    {
        for (double waited = 0.0; waited < seconds && m_Child > 0; waited += 0.1)
        {
            size_t at = Output().find(text, from);
            if (at != std::string::npos)
                return at;
            if (waitpid(m_Child, &m_Status, WNOHANG) == m_Child)
                m_Child = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Output().find(text, from);
    }
    Window WaitForWindow()
    {
        Window window = 0;
        for (int attempt = 0; attempt < 600 && !window;
             ++attempt, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
            window = m_Display.FindWindow("Grimbly");
        return window;
    }
    // The exit status once the player ended (at most seconds from now), or -1; the signal that ended it, if any.
    int WaitForExit(int& signal, double seconds = 60.0)
    {
        for (double waited = 0.0; waited < seconds && m_Child > 0; waited += 0.1)
        {
            if (waitpid(m_Child, &m_Status, WNOHANG) == m_Child)
                m_Child = 0;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (m_Child > 0)
            return -1;
        signal = WIFSIGNALED(m_Status) ? WTERMSIG(m_Status) : 0;
        return WIFEXITED(m_Status) ? WEXITSTATUS(m_Status) : -1;
    }

private:
    VirtualDisplay& m_Display;
    fs::path m_Log;
    pid_t m_Child = 0;
    int m_Status = 0;
};

// The game's 960x640 landscape picture in a window at (x, y) scaled by scale: where the screen pixel (sx, sy)
// (from the lower left, as the game's buttons are placed) is drawn.
struct ShownPicture
{
    double x, y, scale;
    int WindowX(double sx) const { return static_cast<int>(x + sx * scale); }
    int WindowY(double sy) const { return static_cast<int>(y + (640.0 - sy) * scale); }
};

bool IsBlackRow(const std::vector<uint8_t>& rgb, int width, int row)
{
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
            if (rgb[(static_cast<size_t>(row) * width + x) * 3 + c] != 0)
                return false;
    return true;
}
} // namespace

// The game in a window as a person plays it: the window opens landscape, the game's shape, at its pixel size; made
// smaller it shows the whole picture shrunk between black bars, and a click at the Play button's place there
// reaches the button; made larger, the picture is shown once more pixel for pixel in the middle, and a click at
// the first world's place opens its levels. Closing the window ends the game with status 0.
TEST_F(GrimblyHeadlessTest, InAWindowClicksReachTheButtonsDrawnUnderThemAtAnySize)
{
    VirtualDisplay display(1280, 1024);
    if (!display.IsRunning())
        GTEST_SKIP() << display.GetError();
    WindowedPlayer player(display, m_Folder, {"--bundle", OXBEL_GAME_BUNDLE_DIR});
    size_t title = player.WaitForOutput("Menu: title");
    ASSERT_NE(title, std::string::npos) << player.Output();
    Window window = player.WaitForWindow();
    ASSERT_NE(window, 0u) << player.Output();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(display.GetGeometry(window, x, y, width, height));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);

    // 700x600: the picture 700 wide and 467 high, 66 rows of bar above it (once a frame was presented at the new
    // size: a loaded machine may take a while).
    display.Resize(window, 700, 600);
    std::vector<uint8_t> rgb;
    auto isShrunk = [&]
    {
        return display.ReadPixels(window, rgb, width, height) && width == 700 && height == 600 &&
               IsBlackRow(rgb, width, 30) && IsBlackRow(rgb, width, 570) && !IsBlackRow(rgb, width, 300);
    };
    bool hasBars = isShrunk();
    for (int attempt = 0; attempt < 100 && !hasBars; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        hasBars = isShrunk();
    }
    EXPECT_TRUE(hasBars) << "bars above and below the picture, the picture between them";
    const ShownPicture shrunk{0.0, 66.0, 700.0 / 960.0};
    display.Click(window, shrunk.WindowX(480), 10); // on the bar above Play: nothing
    display.Click(window, shrunk.WindowX(480), shrunk.WindowY(272));
    size_t worlds = player.WaitForOutput("Menu: worlds", title);
    ASSERT_NE(worlds, std::string::npos) << player.Output();

    // 1280x1000: the picture once, at (160, 180).
    display.Resize(window, 1280, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ShownPicture middle{160.0, 180.0, 1.0};
    display.Click(window, middle.WindowX(144), middle.WindowY(404));
    EXPECT_NE(player.WaitForOutput("Menu: levels of Meadow", worlds), std::string::npos) << player.Output();

    display.Close(window);
    int signal = 0;
    EXPECT_EQ(player.WaitForExit(signal), 0) << "signal " << signal << "\n" << player.Output();
    EXPECT_EQ(Find(player.Output(), "OpenGLES error"), std::string::npos) << player.Output();
}

// A display that goes away under the running game: the player says why and ends with status 1, its preferences
// written, instead of dying in the window system's calls.
TEST_F(GrimblyHeadlessTest, AWindowWhoseDisplayGoesAwayEndsThePlayerWithTheReason)
{
    VirtualDisplay display(1280, 1024);
    if (!display.IsRunning())
        GTEST_SKIP() << display.GetError();
    WindowedPlayer player(display, m_Folder, {"--bundle", OXBEL_GAME_BUNDLE_DIR});
    ASSERT_NE(player.WaitForOutput("Menu: title"), std::string::npos) << player.Output();
    display.Stop();
    int signal = 0;
    EXPECT_EQ(player.WaitForExit(signal), 1) << "signal " << signal << "\n" << player.Output();
    EXPECT_NE(Find(player.Output(), "The display went away"), std::string::npos) << player.Output();
    EXPECT_NE(ReadFile(m_Folder / "home" / "Documents" / "PlayerPrefs").find("Screenmanager Resolution Width"),
              std::string::npos);
}
