// Ctrl+C, kill and a closed terminal end a headless player as closing its window does: the preferences written
// whole, status 0, wherever in its run the signal arrives, and however many copies of the request come.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include <unistd.h>

#include "Platform/AppKit/UserDefaults.h"

namespace
{
const char* const kMarkerKey = "KeptAcrossTheSignal";

// Preferences for the run to keep: the menu music off, and a marker that names the moment.
testing::AssertionResult SeedMarkedPreferences(const fs::path& home, const std::string& moment)
{
    fs::remove_all(home);
    return SeedPreferences(home,
                           [&](UserDefaults& seed)
                           {
                               seed.SetInteger(GameLiteralsFile()["soundKeys"]["music"], 0);
                               seed.SetString(kMarkerKey, moment);
                           });
}

// The run ended as when its window closes: status 0 after the player's clean-up, which writes the preferences
// whole, the seeded ones kept and the screen's added (the engine sets them at start-up, and only the clean-up
// writes them without a focus change or a won level).
void ExpectEndedWithThePreferencesWritten(const ProcessResult& run, const fs::path& home, const std::string& moment)
{
    EXPECT_EQ(run.status, 0) << moment << ": signal " << run.signal << "\n" << run.output;
    EXPECT_NE(Find(run.output, "-> applicationWillTerminate()"), std::string::npos) << moment << "\n" << run.output;
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "Documents"))
        if (entry.path().filename().string().rfind("PlayerPrefs", 0) == 0)
            files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"PlayerPrefs"}) << moment;
    UserDefaults saved;
    ASSERT_TRUE(saved.Open((home / "Documents" / "PlayerPrefs").string())) << moment;
    std::string kept;
    EXPECT_TRUE(saved.TryGetString(kMarkerKey, kept) && kept == moment) << moment;
    EXPECT_TRUE(saved.TryGetString("Screenmanager Resolution Width", kept)) << moment << "\n" << run.output;
}
} // namespace

// A quit during the level-complete sequence, before it has stored the win (shortly after the last target fell),
// stores the win as the sequence would have, the bonus of the two shots left over included, before the preferences
// are written; a quit at the result finds it stored.
TEST_F(GrimblyHeadlessTest, QuitSignalsEndTheGameWithItsPreferencesWhole)
{
    const nlohmann::json literals = GameLiteralsFile();
    const nlohmann::json& keys = literals["preferences"];
    const std::string world = literals["worlds"][0];
    const fs::path home = m_Folder / "home";
    struct Case
    {
        const char* moment;
        int quitSignal;
        const char* atLine;
        bool isWon;
        bool isStoredAtQuit;
    };
    const Case kCases[] = {
        {"during start-up", SIGINT, "-> applicationDidFinishLaunching()", false, false},
        {"during the level's load", SIGTERM, "Menu: level 0 (p1w1l01)", false, false},
        {"shortly after the last target fell", SIGTERM, "Level p1w1l01 won", true, true},
        {"while the win is saved", SIGINT, "Result of level p1w1l01", true, false},
    };
    for (const Case& c : kCases)
    {
        ASSERT_TRUE(SeedMarkedPreferences(home, c.moment));
        std::string events = std::string(OXBEL_SOURCE_DIR) + "/Content/Game/Session.events";
        ProcessResult run = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", events}, c.atLine, c.quitSignal);
        ASSERT_NE(Find(run.output, c.atLine), std::string::npos) << c.moment << "\n" << run.output;
        ExpectEndedWithThePreferencesWritten(run, home, c.moment);
        EXPECT_EQ(Find(run.output, "Menu: levels of Meadow, page 1 (2 open"), std::string::npos)
            << c.moment << ": the run went on to its end\n"
            << run.output;
        UserDefaults saved;
        ASSERT_TRUE(saved.Open((home / "Documents" / "PlayerPrefs").string())) << c.moment;
        EXPECT_EQ(ProtectedInt(saved, keys["unlockedPrefix"].get<std::string>() + world), c.isWon ? 1 : 0) << c.moment;
        if (!c.isWon)
            continue;
        const size_t stored = Find(run.output, "Level p1w1l01 stored: ");
        ASSERT_NE(stored, std::string::npos) << c.moment << "\n" << run.output;
        const bool isStoredAtQuit = stored > Find(run.output, "-> applicationWillTerminate()");
        EXPECT_EQ(isStoredAtQuit, c.isStoredAtQuit) << c.moment << "\n" << run.output;
        const std::string wonLine = LineFrom(run.output, "Level p1w1l01 won: score ");
        const int fieldScore = std::stoi(wonLine.substr(std::string("Level p1w1l01 won: score ").size()));
        EXPECT_EQ(ProtectedInt(saved, keys["worldScorePrefix"].get<std::string>() + world), fieldScore + 2 * 3000)
            << c.moment << ": " << wonLine;
        EXPECT_GE(ProtectedInt(saved, keys["starsPrefix"].get<std::string>() + "0"), 1) << c.moment;
    }
}

// One request often comes as several signals: `timeout` signals the player and then its process group, a user
// presses Ctrl+C twice. Copies within the grace time are the same request. A closed terminal (SIGHUP) asks the
// same, and a request sent before the player's own code runs is taken once its handlers are in place.
TEST_F(GrimblyHeadlessTest, CopiesOfAQuitRequestAndEarlyOnesEndTheGameOnceWithItsPreferencesWhole)
{
    const fs::path home = m_Folder / "home";
    struct Case
    {
        const char* moment;
        Interruption interruption;
    };
    const Case kCases[] = {
        {"TERM twice, 10 ms apart",
         {"Menu: title",
          [](pid_t player)
          {
              kill(player, SIGTERM);
              usleep(10000);
              kill(player, SIGTERM);
          },
          {}}},
        {"a closed terminal", {"Menu: title", [](pid_t player) { kill(player, SIGHUP); }, {}}},
        {"before the handlers are in place", {"", [](pid_t player) { kill(player, SIGTERM); }, {SIGTERM}}},
    };
    for (const Case& c : kCases)
    {
        ASSERT_TRUE(SeedMarkedPreferences(home, c.moment));
        ProcessResult run = SpawnInterrupted(PlayerCommand({"--bundle", OXBEL_GAME_BUNDLE_DIR}), c.interruption);
        ExpectEndedWithThePreferencesWritten(run, home, c.moment);
    }

    // timeout sends its signal to the player, then to its own process group, the player in it; it answers with
    // the player's status.
    const std::string moment = "timeout's signal";
    ASSERT_TRUE(SeedMarkedPreferences(home, moment));
    std::vector<std::string> command = {"timeout", "--preserve-status", "-s", "TERM", "3"};
    for (const std::string& argument : PlayerCommand({"--bundle", OXBEL_GAME_BUNDLE_DIR}))
        command.push_back(argument);
    ExpectEndedWithThePreferencesWritten(Spawn(command), home, moment);
}
