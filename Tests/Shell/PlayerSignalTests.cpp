// Ctrl+C and kill end a headless player as closing its window does: the preferences written whole, status 0,
// wherever in its run the signal arrives.
#include "Tests/Shell/GrimblyHeadlessFixture.h"

#include "Platform/AppKit/UserDefaults.h"

TEST_F(GrimblyHeadlessTest, QuitSignalsEndTheGameWithItsPreferencesWhole)
{
    const nlohmann::json literals = GameLiteralsFile();
    const nlohmann::json& keys = literals["preferences"];
    const std::string world = literals["worlds"][0];
    const fs::path preferencesPath = m_Folder / "home" / "Documents" / "PlayerPrefs";
    struct Case
    {
        const char* moment;
        int quitSignal;
        const char* atLine;
        bool isWon;
    };
    const Case kCases[] = {
        {"during start-up", SIGINT, "-> applicationDidFinishLaunching()", false},
        {"during the level's load", SIGTERM, "Menu: level 0 (p1w1l01)", false},
        {"while the win is saved", SIGINT, "Result of level p1w1l01", true},
    };
    for (const Case& c : kCases)
    {
        fs::remove_all(m_Folder / "home");
        ASSERT_TRUE(SeedPreferences(m_Folder / "home",
                                    [&](UserDefaults& seed)
                                    {
                                        seed.SetInteger(literals["soundKeys"]["music"], 0);
                                        seed.SetString("KeptAcrossTheSignal", c.moment);
                                    }));
        std::string events = std::string(OXBEL_SOURCE_DIR) + "/Content/Game/Session.events";
        ProcessResult run = Start({"--bundle", OXBEL_GAME_BUNDLE_DIR, "--events", events}, c.atLine, c.quitSignal);
        ASSERT_NE(Find(run.output, c.atLine), std::string::npos) << c.moment << "\n" << run.output;
        EXPECT_EQ(run.status, 0) << c.moment << ": signal " << run.signal << "\n" << run.output;
        EXPECT_NE(Find(run.output, "-> applicationWillTerminate()"), std::string::npos) << c.moment << "\n"
                                                                                        << run.output;
        EXPECT_EQ(Find(run.output, "Menu: levels of Meadow, page 1 (2 open"), std::string::npos)
            << c.moment << ": the run went on to its end\n"
            << run.output;

        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(preferencesPath.parent_path()))
            if (entry.path().filename().string().rfind("PlayerPrefs", 0) == 0)
                files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"PlayerPrefs"}) << c.moment;
        UserDefaults saved;
        ASSERT_TRUE(saved.Open(preferencesPath.string())) << c.moment;
        std::string kept;
        EXPECT_TRUE(saved.TryGetString("KeptAcrossTheSignal", kept) && kept == c.moment) << c.moment;
        EXPECT_EQ(ProtectedInt(saved, keys["unlockedPrefix"].get<std::string>() + world), c.isWon ? 1 : 0) << c.moment;
    }
}
