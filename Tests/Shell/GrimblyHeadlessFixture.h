// The shared fixture of the player's headless tests: runs the player executable on the data folder the build wrote,
// as a user would, and reads what it leaves (its output, frames, screenshots, preferences and sound).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <png.h>
#include <signal.h>
#include <string>
#include <vector>

class UserDefaults;

namespace fs = std::filesystem;

// The program that gives a windowed run a virtual display of its own.
extern const char* const kVirtualDisplayRunner;

bool HasProgram(const std::string& name);

struct ProcessResult
{
    int status = -1; // exit status, or -1 when the process did not exit normally
    int signal = 0;
    std::string output; // standard output and standard error, interleaved as written
};

std::string ReadFile(const fs::path& path);
bool PngSize(const fs::path& path, int& width, int& height);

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

bool ReadPicture(const fs::path& path, Picture& picture, uint32_t format = PNG_FORMAT_RGB);

size_t Find(const std::string& text, const std::string& part, size_t from = 0);
bool Green(int r, int g, int b);

// The lines the demo director prints as it steps through the levels, in order.
std::string DemoLevelLines(const std::string& output);

class GrimblyHeadlessTest : public testing::Test
{
protected:
    void SetUp() override;

    void TearDown() override { fs::remove_all(m_Folder); }
    ProcessResult Start(std::vector<std::string> arguments, const std::string& killAtLine = std::string(),
                        int killSignal = SIGKILL);
    // The player's command line as Start gives it: headless, unpaced, with the test's home folder.
    std::vector<std::string> PlayerCommand(const std::vector<std::string>& arguments) const;

    // Runs the player with a window on a virtual display of its own.
    ProcessResult StartWindowed(std::vector<std::string> arguments);

    // killAtLine, when given: the process is sent killSignal as soon as its output holds that text, once, and is
    // waited for (as SpawnInterrupted waits).
    ProcessResult Spawn(std::vector<std::string> arguments, const std::string& killAtLine = std::string(),
                        int killSignal = SIGKILL);

    // What a test does to a running process: once its output holds atLine (at once when atLine is empty), send
    // is called with the process id, once. The process starts with the signals of startBlocked blocked, as a
    // launcher may leave them: one sent before the process unblocks it waits for it.
    struct Interruption
    {
        std::string atLine;
        std::function<void(pid_t)> send;
        std::vector<int> startBlocked;
    };
    // Runs the process until it ends, interrupted as given. One that the interruption does not end within 240 s
    // is killed, a failure of the test.
    ProcessResult SpawnInterrupted(std::vector<std::string> arguments, const Interruption& interruption);

    // A bundle whose Data folder has the build's assemblies and, when asked, a copy of its data files.
    fs::path MakeBundle(bool withDataFiles);

    std::string WriteEvents(const std::string& text);

    // A bundle whose data folder holds only the demo scene of that name, as the first scene, with its assets and
    // the assets that name no level (the meshes and materials every level may use); with the game, also the
    // generated game content, the game's prefabs and the assets made from generated content.
    // editScene, when given, changes the demo scene's description before it goes into the bundle.
    fs::path MakeBundleOfDemoScene(const std::string& sceneName, bool withGame = false,
                                   const std::function<void(nlohmann::json&)>& editScene = nullptr);

    // A bundle of the demo's playing-field scene set to play the generated level of that name.
    fs::path MakeBundleOfFieldLevel(const std::string& levelName);

    // A bundle with one scene of the test's own, on the demo's settings and script assemblies.
    fs::path MakeBundleOfScene(const nlohmann::json& scene);

    static nlohmann::json DemoProject();

    fs::path MakeBundleOfScenes(nlohmann::json project, const nlohmann::json& scenes, const nlohmann::json& assets,
                                bool withGame);

    // A screenshot that an event script saved into the home folder's documents, on the player's default
    // 960 x 640 screen.
    testing::AssertionResult ReadScreenshot(const std::string& name, Picture& picture,
                                            uint32_t format = PNG_FORMAT_RGB) const;

    fs::path m_Folder;
};

// ---- The game: its sounds, texts and preferences, and touches on its screens. ----

// The generated level file of that name (p1w1l01 is the first pack's first world's first level).
nlohmann::json GeneratedLevel(const std::string& name);

// The name of the first generated level of the first pack, world by world, that passes the test; empty when none
// does.
std::string FirstLevelWhere(const std::function<bool(const nlohmann::json&)>& test);

// The game's generated sounds, as the data folder has them.
fs::path GameClipFolder();

// The game's preference keys and texts, as the scripts have them.
nlohmann::json GameLiteralsFile();

std::string Md5Hex(const std::string& text);

// Writes preferences for the player to find in the home folder, as the player writes them.
testing::AssertionResult SeedPreferences(const fs::path& home, const std::function<void(UserDefaults&)>& seed);

// The protected preferences keep an integer under the digest of its key, XOR-ed with the game's mask.
const int kProtectedMask = 0x5A3C9E17;

int ProtectedInt(const UserDefaults& preferences, const std::string& key);

// Where a touch must go to press the screen pixel (x, y) (from the lower left) of the landscape 960 x 640 screen:
// touches are given in the window points of the portrait device, half the pixels.
std::string TouchPoint(double x, double y);

// A touch event of an event script on a point of the game's screens (world units, 32 pixels a unit around the
// origin); phase is "began" or "ended".
std::string TouchAt(double seconds, const char* phase, double x, double y);

std::string TapAt(double seconds, double x, double y);

// The text of the first log line that holds part, from part to the end of the line.
std::string LineFrom(const std::string& output, const std::string& part);
