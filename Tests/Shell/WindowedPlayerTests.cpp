// The player in a window on a virtual display: it presents, scales its picture, takes clicks and ends with its display.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Tests/Support/VirtualDisplay.h"

extern char** environ;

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
    // Five frames, five images: the last frame's too.
    ASSERT_TRUE(PngSize(frames / "frame-00005.png", width, height)) << run.output;
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);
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

bool IsBlackPixel(const std::vector<uint8_t>& rgb, int width, int x, int y)
{
    const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
}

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
// reaches the button; made a third larger, the picture is filtered to the window's width (not shown once in its
// middle), and a click at the first world's place opens its levels. Closing the window ends the game with status 0.
// The window carries the game's icon, the one its bundle holds.
TEST_F(GrimblyHeadlessTest, InAWindowClicksReachTheButtonsDrawnUnderThemAtAnySize)
{
    // Room for the window to grow where it stands: pixels beyond the display cannot be read.
    VirtualDisplay display(2000, 1400);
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
    EXPECT_EQ(x, (2000 - 960) / 2) << "the landscape window opens in the middle of the display";
    EXPECT_EQ(y, (1400 - 640) / 2);

    const std::string iconFile = ReadFile(fs::path(OXBEL_GAME_BUNDLE_DIR) / "Icon.png");
    std::vector<uint8_t> expected; // A, R, G, B, rows bottom first
    int iconWidth = 0, iconHeight = 0;
    ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(iconFile.data()), iconFile.size(),
                          [&](int decodedWidth, int decodedHeight)
                          {
                              iconWidth = decodedWidth;
                              iconHeight = decodedHeight;
                              expected.resize(static_cast<size_t>(iconWidth) * iconHeight * 4);
                              return expected.data();
                          }));
    EXPECT_EQ(iconWidth, 128);
    std::vector<uint32_t> icon;
    int shownWidth = 0, shownHeight = 0;
    ASSERT_TRUE(display.ReadIcon(window, icon, shownWidth, shownHeight)) << "the window has no icon";
    ASSERT_EQ(shownWidth, iconWidth);
    ASSERT_EQ(shownHeight, iconHeight);
    int differing = 0;
    for (int row = 0; row < iconHeight; ++row)
        for (int column = 0; column < iconWidth; ++column)
        {
            const uint8_t* pixel = &expected[(static_cast<size_t>(iconHeight - 1 - row) * iconWidth + column) * 4];
            const uint32_t argb = static_cast<uint32_t>(pixel[0]) << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3];
            differing += icon[static_cast<size_t>(row) * iconWidth + column] != argb;
        }
    EXPECT_EQ(differing, 0) << "pixels of the window's icon that differ from the bundle's";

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

    // 1280x1000: the picture 1280 wide and 853 high, at (0, 73): from the left edge, bars above and below.
    display.Resize(window, 1280, 1000);
    auto isWidened = [&]
    {
        return display.ReadPixels(window, rgb, width, height) && width == 1280 && height == 1000 &&
               IsBlackRow(rgb, width, 30) && !IsBlackRow(rgb, width, 100) && !IsBlackPixel(rgb, width, 2, 500);
    };
    bool isWide = isWidened();
    for (int attempt = 0; attempt < 100 && !isWide; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        isWide = isWidened();
    }
    EXPECT_TRUE(isWide) << "the picture across the window's width, bars above and below";
    const ShownPicture wide{0.0, 73.5, 1280.0 / 960.0};
    display.Click(window, wide.WindowX(144), wide.WindowY(404));
    EXPECT_NE(player.WaitForOutput("Menu: levels of Meadow", worlds), std::string::npos) << player.Output();

    display.Close(window);
    int signal = 0;
    EXPECT_EQ(player.WaitForExit(signal), 0) << "signal " << signal << "\n" << player.Output();
    EXPECT_EQ(Find(player.Output(), "OpenGLES error"), std::string::npos) << player.Output();
}

// A window as large as a full screen on a 1920 x 1080 display shows the picture as large as fits, filtered to
// 1620 x 1080 between bars at the sides rather than pixel for pixel in a third of it. The title's leaderboards
// button shows the board that the game service keeps as a panel over the darkened game, titled with its world
// ("grimbly.meadow" is Meadow's board), with the stored score (a press before the sign-in signs in); a click
// anywhere closes it and the title shows again, whole.
TEST_F(GrimblyHeadlessTest, AFullScreenWindowIsFilledAndTheLeaderboardIsAPanelThatATapCloses)
{
    // Room for the window to grow where it stands: pixels beyond the display cannot be read.
    VirtualDisplay display(3400, 1800);
    if (!display.IsRunning())
        GTEST_SKIP() << display.GetError();
    fs::create_directories(m_Folder / "home" / "Documents" / "GameCenter");
    std::ofstream(m_Folder / "home" / "Documents" / "GameCenter" / "LocalPlayer.json")
        << R"({"playerId": "G:1", "alias": "Tester", "underage": false, "achievements": {},
              "scores": {"grimbly.meadow": {"value": 4321, "date": 0}}})";
    WindowedPlayer player(display, m_Folder, {"--bundle", OXBEL_GAME_BUNDLE_DIR});
    size_t title = player.WaitForOutput("Menu: title");
    ASSERT_NE(title, std::string::npos) << player.Output();
    Window window = player.WaitForWindow();
    ASSERT_NE(window, 0u) << player.Output();
    display.Resize(window, 1920, 1080);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    auto isFilled = [&]
    {
        return display.ReadPixels(window, rgb, width, height) && width == 1920 && height == 1080 &&
               IsBlackPixel(rgb, width, 140, 540) && !IsBlackPixel(rgb, width, 160, 540) &&
               !IsBlackPixel(rgb, width, 1760, 540) && IsBlackPixel(rgb, width, 1780, 540) &&
               !IsBlackRow(rgb, width, 2);
    };
    bool filled = isFilled();
    for (int attempt = 0; attempt < 100 && !filled; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        filled = isFilled();
    }
    EXPECT_TRUE(filled) << "the picture 1620 x 1080 between bars at the sides";
    const ShownPicture large{150.0, 0.0, 1080.0 / 640.0};
    auto count = [&](int x0, int y0, int x1, int y1, auto test)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                n += test(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
            }
        return n;
    };
    // The panel's face (a dark blue) and its title and frame (gold), over the middle of the picture.
    auto panel = [](int r, int g, int b) { return r < 60 && g < 75 && b > 55 && b < 110; };
    auto gold = [](int r, int g, int b) { return r > 220 && g > 180 && b < 130; };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    ASSERT_TRUE(display.ReadPixels(window, rgb, width, height));
    const int titlePanel = count(700, 350, 1220, 730, panel);

    size_t shown = std::string::npos;
    for (int attempt = 0; attempt < 10 && shown == std::string::npos; ++attempt)
    {
        display.Click(window, large.WindowX(688), large.WindowY(80));
        shown = player.WaitForOutput("[Leaderboard] \"Meadow\": 1. Tester 4321", title, 3.0);
    }
    ASSERT_NE(shown, std::string::npos) << player.Output();
    bool hasPanel = false;
    for (int attempt = 0; attempt < 50 && !hasPanel;
         ++attempt, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        hasPanel = display.ReadPixels(window, rgb, width, height) && count(700, 350, 1220, 730, panel) > 100000;
    EXPECT_TRUE(hasPanel) << "the panel over the title";
    EXPECT_GT(count(660, 300, 1260, 780, gold), 5000) << "the panel's frame and title";
    EXPECT_GT(count(700, 480, 1220, 640, white), 1500) << "the board's name and its score";

    display.Click(window, 300, 300);
    ASSERT_NE(player.WaitForOutput("[Leaderboard] closed with \"Done\"", shown), std::string::npos) << player.Output();
    bool isClosed = false;
    for (int attempt = 0; attempt < 50 && !isClosed;
         ++attempt, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
        isClosed = display.ReadPixels(window, rgb, width, height) && count(700, 350, 1220, 730, panel) <= titlePanel;
    EXPECT_TRUE(isClosed) << "the title again, without the panel";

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
