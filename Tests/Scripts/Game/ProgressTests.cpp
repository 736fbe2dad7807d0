// The game scene's controller and the menu: a level won or lost, stars, scores and unlocks saved, the screens
// and pages the menu opens on, and locked levels and worlds.
#include <iterator>
#include <string>

#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Levels 0 to 119 of the first pack, named after the case and their number, each with a two-star limit of 4 shots
// and a three-star limit of 2.
std::string LevelTable(const std::string& caseName)
{
    std::string table;
    for (int level = 0; level < 120; ++level)
        table += caseName + std::to_string(level) + "\n4\n2\n";
    return table;
}

class ProgressTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        StartCase(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // The progress of a case of its own (see ProgressProbe.Reset), its levels named after it.
    void StartCase(const std::string& name)
    {
        m_Case = name;
        SetTextResource("LevelTable", LevelTable(name));
        Progress("Reset", {ManagedString(name.c_str())});
    }
    std::string Progress(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("ProgressProbe", method, std::move(arguments));
    }
    void MakeGameScene(int levelNumber, const char* world = "Meadow")
    {
        SetTextResource(m_Case + std::to_string(levelNumber), "[]");
        Progress("MakeGameScene", {BoxInt(levelNumber), ManagedString(world)});
    }
    std::string Win(int score, int shots) { return Progress("Win", {BoxInt(score), BoxInt(shots)}); }
    void MakeMenuScene(int returnFlag, int lastLevel)
    {
        Progress("MakeMenuScene", {BoxInt(returnFlag), BoxInt(lastLevel)});
        RunFrame();
    }
    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            RunFrame();
    }
    // Frames of 0.05 s for that long.
    static void RunFor(float seconds)
    {
        for (float run = 0; run < seconds; run += 0.05F)
            RunFrame(0.05F);
    }
    // The engine's quit: OnApplicationQuit to every active game object, before it writes the preferences.
    static void Quit()
    {
        MessageData none;
        SendMessageToAllActiveGameObjects(kOnApplicationQuit, none);
    }
    static size_t CountEntries(const LogCapture& capture, const std::string& text)
    {
        size_t count = 0;
        for (const LogCapture::Entry& entry : capture.Entries())
            count += entry.message.find(text) != std::string::npos;
        return count;
    }

    std::string m_Case;
};
} // namespace

// The first win stores its shots, its stars by the table's limits and the level's score in the world's totals,
// and opens the next level. A better result replaces the stored one by score or by shots: fewer shots at a lower
// score keep the best score; a higher score with more shots stores those shots and their (fewer) stars.
TEST_F(ProgressTest, WinsStoreTheBestResultAndOpenTheNextLevel)
{
    MakeGameScene(3);
    RunFrame();
    EXPECT_EQ(Win(1000, 3), "True best 1000 shots 3 stars 2 unlocked 4 world 1000/2 notices 0");
    // An equal result is no new best and changes nothing.
    EXPECT_EQ(Win(1000, 3), "False best 1000 shots 3 stars 2 unlocked 4 world 1000/2 notices 0");
    EXPECT_EQ(Win(800, 2), "True best 1000 shots 2 stars 3 unlocked 4 world 1000/3 notices 0");
    EXPECT_EQ(Win(1500, 5), "True best 1500 shots 5 stars 1 unlocked 4 world 1500/1 notices 0");
}

// Winning level 59 of a world opens nothing; an earlier level never closes a later one.
TEST_F(ProgressTest, TheLastLevelOfAWorldUnlocksNothing)
{
    MakeGameScene(119, "Harbor");
    RunFrame();
    EXPECT_EQ(Win(1000, 1), "True best 1000 shots 1 stars 3 unlocked 0 world 1000/3 notices 0");
    MakeGameScene(70, "Harbor");
    RunFrame();
    EXPECT_EQ(Win(1000, 1), "True best 1000 shots 1 stars 3 unlocked 11 world 2000/6 notices 0");
}

// Stars crossing a world's requirement show the unlock notice; crossing two at once shows it once.
TEST_F(ProgressTest, CrossingWorldRequirementsShowsOneNotice)
{
    Progress("SetRequiredStars", {ManagedString("Harbor"), BoxInt(5)});
    Progress("SetRequiredStars", {ManagedString("Quarry"), BoxInt(6)});
    Progress("SetRequiredStars", {ManagedString("Glacier"), BoxInt(20)});
    Progress("SetWorldStars", {ManagedString("Harbor"), BoxInt(3)});
    MakeGameScene(10);
    RunFrame();
    EXPECT_EQ(Win(1000, 1), "True best 1000 shots 1 stars 3 unlocked 11 world 1000/3 notices 1");
    MakeGameScene(11);
    RunFrame();
    EXPECT_EQ(Win(1000, 1), "True best 1000 shots 1 stars 3 unlocked 12 world 2000/6 notices 0");
}

// For a second after the last target goes down the launcher still fires, and a shot fired then counts: one shot
// more, one bonus less. Then its input goes off, the bonus of 3000 points for each shot left over is counted, and
// only then is the win stored.
TEST_F(ProgressTest, AShotFiredInTheSecondAfterTheWinCounts)
{
    MakeGameScene(40);
    MakeMainCamera();
    Probe("LauncherProbe", "MakeField", {BoxInt(4)});
    RunFrame();
    Probe("LauncherProbe", "EnableInput");
    Tap(0, 0);
    Progress("AllTargetsDown");
    LogCapture capture;
    RunFrame(0.5F);
    Tap(0, 0);
    RunFrame(0.5F);
    Tap(0, 0);
    const std::string fired = Probe("LauncherProbe", "Fired");
    EXPECT_NE(fired.find(" next 2 left 2 "), std::string::npos) << "the third tap fired: " << fired;
    RunFrame(1.0F);
    EXPECT_EQ(Progress("Progress"), "best 0 shots 0 stars 0 unlocked 0 world 0/0 notices 0") << "stored too soon";
    for (int i = 0; i < 6; ++i)
        RunFrame(1.0F);
    EXPECT_TRUE(capture.Contains("won: score 0, shots 2")) << capture.Console();
    EXPECT_TRUE(capture.Contains("stored: score 6000, new best")) << capture.Console();
    EXPECT_EQ(Progress("Progress"), "best 6000 shots 2 stars 3 unlocked 41 world 6000/3 notices 0");
}

// With no shot left over there is no bonus: the win is stored 2 s after the last target went down.
TEST_F(ProgressTest, WithNoShotLeftTheWinIsStoredTwoSecondsAfterTheLastTarget)
{
    MakeGameScene(42);
    MakeMainCamera();
    Probe("LauncherProbe", "MakeField", {BoxInt(1)});
    RunFrame();
    Probe("LauncherProbe", "EnableInput");
    Tap(0, 0);
    Progress("AllTargetsDown");
    LogCapture capture;
    RunFrame(1.05F);
    RunFrame(0.9F);
    EXPECT_EQ(Progress("Progress"), "best 0 shots 0 stars 0 unlocked 0 world 0/0 notices 0") << "stored too soon";
    RunFrame(0.2F);
    EXPECT_EQ(Progress("Progress"), "best 0 shots 1 stars 3 unlocked 43 world 0/3 notices 0");
    EXPECT_TRUE(capture.Contains("stored: score 0, new best")) << capture.Console();
    RunFrame(1.0F);
    EXPECT_FALSE(capture.Contains("Result of level")) << capture.Console();
    RunFrame(1.0F);
    EXPECT_TRUE(capture.Contains("Result of level")) << capture.Console();
}

// 3:2 screens get an orthographic size of 10, 4:3 screens 11.25, others keep the scene's.
TEST_F(ProgressTest, TheCameraFitsTheScreen)
{
    EXPECT_EQ(Progress("CameraSizes"), "10,10,11.25,7,7");
}

// A win during the wait after the last shot means no failure panel; without one the level is lost 5 s after
// the last shot left play, with the skip control hidden while the level has never been won.
TEST_F(ProgressTest, AWinDuringTheFailureWaitPreventsTheFailure)
{
    MakeGameScene(3);
    RunFrame();
    Progress("ShotsExhausted");
    RunFrame(2.0F);
    Progress("AllTargetsDown");
    LogCapture capture;
    for (int i = 0; i < 10; ++i)
        RunFrame(1.0F);
    EXPECT_FALSE(capture.Contains("lost")) << capture.Console();
    EXPECT_TRUE(capture.Contains("won: score 0, shots 0")) << capture.Console();
    EXPECT_TRUE(capture.Contains(": new best")) << capture.Console();
    EXPECT_EQ(Progress("ResultButtons"), "next True end False skip True pause False");

    MakeGameScene(59);
    RunFrame();
    Progress("ShotsExhausted");
    LogCapture lost;
    for (int i = 0; i < 7; ++i)
        RunFrame(1.0F);
    EXPECT_TRUE(lost.Contains("lost: score 0")) << lost.Console();
    EXPECT_NE(Progress("ControllerState").find("time 0"), std::string::npos);
    // The level was never won: no skipping it.
    EXPECT_EQ(Progress("ResultButtons").substr(Progress("ResultButtons").find("skip")), "skip False pause False");
}

// The result panel keeps one of its twins and destroys the other, which sits in the same place and would take its
// taps: the world-end button at a world's last level (number mod 60 = 59), the next-level button elsewhere, every
// time. From then on, and once the failure panel shows, pause is neither offered (its button hides) nor taken: a
// pause and resume would take the panel away and leave the player in a level with no shots.
TEST_F(ProgressTest, ThePanelsThatEndALevelKeepOneTwinAndOutlastPauseAndResume)
{
    struct Case
    {
        int level;
        const char* world;
        const char* buttons;
    };
    const Case cases[] = {{59, "Meadow", "next False end True skip True pause False"},
                          {3, "Meadow", "next True end False skip True pause False"},
                          {119, "Harbor", "next False end True skip True pause False"},
                          {60, "Harbor", "next True end False skip True pause False"}};
    for (const Case& c : cases)
    {
        MakeGameScene(c.level, c.world);
        RunFrame();
        Progress("AllTargetsDown");
        for (int i = 0; i < 6; ++i)
            RunFrame(1.0F);
        EXPECT_EQ(Progress("ResultButtons"), c.buttons) << "level " << c.level;
        Progress("Call", {ManagedString("Pause")});
        Progress("Call", {ManagedString("Resume")});
        RunFrame();
        EXPECT_NE(Progress("ControllerState").find("completed True time 0"), std::string::npos)
            << "level " << c.level << ": " << Progress("ControllerState");
    }
    MakeGameScene(5);
    RunFrame();
    Progress("ShotsExhausted");
    for (int i = 0; i < 7; ++i)
        RunFrame(1.0F);
    Progress("Call", {ManagedString("Pause")});
    Progress("Call", {ManagedString("Resume")});
    RunFrame();
    EXPECT_NE(Progress("ControllerState").find("completed False time 0"), std::string::npos)
        << Progress("ControllerState");
    EXPECT_NE(Progress("ResultButtons").find("pause False"), std::string::npos);
}

// The first scene change wins: two taps on next level move one level on, and the menu flag follows the level.
TEST_F(ProgressTest, SceneChangesStartOnce)
{
    MakeGameScene(3);
    RunFrame();
    Progress("Call", {ManagedString("NextLevel")});
    Progress("Call", {ManagedString("NextLevel")});
    Progress("Call", {ManagedString("ReturnToMenu")});
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(Progress("Preferences"), "SceneChangesStartOnce4 4 return 0");
    MakeGameScene(59);
    RunFrame();
    Progress("Call", {ManagedString("ReturnToMenu")});
    Progress("Call", {ManagedString("Restart")});
    EXPECT_EQ(Progress("Preferences"), "SceneChangesStartOnce59 59 return 2");
}

// A level number outside the level table is not played: the controller reports it and leaves for the menu.
TEST_F(ProgressTest, ALevelNumberOutsideTheTableReturnsToTheMenu)
{
    LogCapture capture;
    MakeGameScene(120);
    RunFrame();
    EXPECT_TRUE(capture.Contains("Level number 120 is not in the level table (120 entries)")) << capture.Console();
    EXPECT_EQ(Progress("ControllerState"), "level 120 built True leaving True completed False time 1");
}

// The menu opens on the title at first (storing the first world), on the world list after a world's last level, and on
// the level list at the page of the level just played otherwise; arrows show only where there is a page to go to.
TEST_F(ProgressTest, TheMenuOpensWhereThePlayerLeft)
{
    MakeMenuScene(0, 0);
    EXPECT_EQ(Progress("MenuState"), "title page 1 prev False next False world Meadow return 0");
    MakeMenuScene(1, 45);
    EXPECT_EQ(Progress("MenuState"), "levels page 3 prev True next False world Meadow return 0");
    MakeMenuScene(1, 19);
    EXPECT_EQ(Progress("MenuState"), "levels page 1 prev False next True world Meadow return 0");
    Progress("Menu", {ManagedString("NextPage")});
    EXPECT_EQ(Progress("MenuState"), "levels page 2 prev True next True world Meadow return 0");
    MakeMenuScene(2, 59);
    EXPECT_EQ(Progress("MenuState"), "worlds page 1 prev False next False world Meadow return 0");
}

// The title tints the backdrop it keeps hidden to the title's colour: the tint waits, and the backdrop shows in that
// colour. Shown by the world list, whose own fade to the colour replaces the waiting tint, it ends on it too.
TEST_F(ProgressTest, TheBackdropShowsInTheTitlesColour)
{
    MakeMenuScene(0, 0);
    RunFrames(20);
    EXPECT_EQ(Progress("Backdrop"), "hidden 1 1 1 1 tweens 1");
    Progress("ShowBackdrop");
    RunFrames(2);
    EXPECT_EQ(Progress("Backdrop"), "shown 0.5 0.1 0.1 1 tweens 0");

    MakeMenuScene(0, 0);
    Progress("Menu", {ManagedString("ToWorldSelect")});
    RunFrames(20);
    EXPECT_EQ(Progress("Backdrop"), "shown 0.5 0.1 0.1 1 tweens 0");
}

// Levels past the world's unlocked index are disabled without stars; level 0 is always open; a world that
// requires no stars is never locked, one that requires more than the pack's stars is.
TEST_F(ProgressTest, LockedLevelsAndWorlds)
{
    Progress("SetUnlocked", {ManagedString("Meadow"), BoxInt(2)});
    Progress("SetStars", {BoxInt(0), BoxInt(3)});
    Progress("SetStars", {BoxInt(1), BoxInt(1)});
    MakeMenuScene(1, 0);
    EXPECT_EQ(Progress("LevelButtons"), "0:3 1:1 2:0 3:-");
    EXPECT_EQ(Progress("WorldButtons"), "Meadow open 0 Harbor locked 5");
    Progress("SetWorldStars", {ManagedString("Meadow"), BoxInt(5)});
    EXPECT_EQ(Progress("WorldButtons"), "Meadow open 0 Harbor open 5");
    Progress("SetUnlocked", {ManagedString("Meadow"), BoxInt(0)});
    MakeMenuScene(1, 0);
    EXPECT_EQ(Progress("LevelButtons"), "0:3 1:- 2:- 3:-");
}

// Damaged progress (-1 stored as it stands) reads as none, and a damaged world total is rebuilt from the world's
// levels (none won here): the first level and the world that requires no stars stay open.
TEST_F(ProgressTest, DamagedProgressLocksNothingThatIsAlwaysOpen)
{
    Progress("ClearWorldStars", {ManagedString("Meadow")});
    Progress("DamageWorldProgress", {ManagedString("Meadow"), BoxInt(-1)});
    LogCapture capture;
    MakeMenuScene(1, 0);
    EXPECT_EQ(Progress("LevelButtons"), "0:0 1:- 2:- 3:-");
    EXPECT_EQ(Progress("WorldButtons"), "Meadow open 0 Harbor locked 5");
    EXPECT_TRUE(capture.Contains("it is read as no progress")) << capture.Console();
    EXPECT_TRUE(capture.Contains("it is rebuilt from the world's levels")) << capture.Console();
}

// A won level's stars that a damaged file holds (0, -1 or 12345 where a masked value belongs, or a text) are reported
// once, however often they are read, and read as none; the next win stores them again, by the limits, and the
// world's stars still count them once: a win that is no new best stores the stars of the best shots, a new best
// its own stars in place of those.
TEST_F(ProgressTest, AWinStoresAgainTheStarsThatADamagedFileLost)
{
    struct Case
    {
        int level;
        const char* raw;
        int score, shots;
        const char* stored;
    };
    const Case cases[] = {{44, "0", 900, 2, "False best 1000 shots 1 stars 3 unlocked 45 world 1000/3 notices 0"},
                          {45, "-1", 900, 2, "False best 1000 shots 1 stars 3 unlocked 46 world 2000/6 notices 0"},
                          {46, "12345", 1500, 3, "True best 1500 shots 3 stars 2 unlocked 47 world 3500/8 notices 0"},
                          {47, "text", 900, 2, "False best 1000 shots 1 stars 3 unlocked 48 world 4500/11 notices 0"}};
    for (const Case& c : cases)
    {
        MakeGameScene(c.level);
        RunFrame();
        EXPECT_EQ(Win(1000, 1).substr(0, 34), "True best 1000 shots 1 stars 3 unl") << "level " << c.level;
        Progress("DamageStars", {BoxInt(c.level), ManagedString(c.raw)});
        LogCapture capture;
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(Progress("Progress").substr(0, 29), "best 1000 shots 1 stars 0 unl") << "level " << c.level;
        EXPECT_EQ(Win(c.score, c.shots), c.stored) << "level " << c.level;
        EXPECT_EQ(CountEntries(capture, "Saved progress"), 1u) << "level " << c.level << ": " << capture.Console();
    }
}

// A menu button's action does nothing once its screen is no longer shown: a second finger's, or one that waited its
// button's invoke delay while the first tap changed the screen. Two taps at once show one screen.
TEST_F(ProgressTest, MenuActionsOfAScreenThatIsGoneDoNothing)
{
    MakeMenuScene(0, 0);
    for (const char* action : {"OpenWorld0", "NextPage", "PrevPage", "BackToTitle"})
        Progress("Menu", {ManagedString(action)});
    EXPECT_EQ(Progress("MenuState"), "title page 1 prev False next False world Meadow return 0");
    for (const char* action : {"ToWorldSelect", "OpenStore", "OpenWorld0", "BackToTitle"})
        Progress("Menu", {ManagedString(action)});
    EXPECT_EQ(Progress("MenuState"), "levels page 1 prev False next True world Meadow return 0");
}

// Choosing a level stores it for the game scene; a second tap while leaving is ignored.
TEST_F(ProgressTest, ChoosingALevelStoresItOnce)
{
    Progress("SetUnlocked", {ManagedString("Meadow"), BoxInt(5)});
    MakeMenuScene(1, 0);
    Progress("PressLevel", {BoxInt(2)});
    Progress("PressLevel", {BoxInt(3)});
    EXPECT_EQ(Progress("Preferences"), "ChoosingALevelStoresItOnce2 2 return 0");
}

// A quit while the level-complete sequence runs stores the win before the engine writes the preferences, as the
// sequence would have stored it: the shots fired so far (one in the second after the last target fell counts), the
// bonus of every shot left over that the count has not reached (those it has are not added again), the stars, the
// next level and the world's totals. A quit once the sequence has stored the win stores nothing again, and a
// sequence that goes on after a quit stores nothing again either.
TEST_F(ProgressTest, AQuitDuringTheLevelCompleteSequenceStoresTheWinOnce)
{
    struct Case
    {
        const char* moment;
        int shots;         // in the level's list; one is fired before the last target falls
        float fireAgainAt; // seconds after it fell that another one is fired; 0 for none
        float quitAt;      // seconds after it fell
        int score;
        const char* stored;
    };
    const Case cases[] = {
        {"shortly after the last target", 4, 0, 0.45F, 9000, "best 9000 shots 1 stars 3 unlocked 21 world 9000/3"},
        {"after a shot fired since", 4, 0.5F, 0.8F, 6000, "best 6000 shots 2 stars 3 unlocked 22 world 6000/3"},
        {"with no shot left", 1, 0, 0.45F, 0, "best 0 shots 1 stars 3 unlocked 23 world 0/3"},
        {"during the bonus count, one counted", 4, 0, 2.3F, 9000, "best 9000 shots 1 stars 3 unlocked 24 world 9000/3"},
        {"during the bonus count, two counted", 4, 0, 2.9F, 9000, "best 9000 shots 1 stars 3 unlocked 25 world 9000/3"},
        {"once the win is stored", 4, 0, 4.4F, 9000, "best 9000 shots 1 stars 3 unlocked 26 world 9000/3"},
    };
    MakeMainCamera();
    const std::string test = m_Case;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const int level = 20 + static_cast<int>(i);
        StartCase(test + std::to_string(i));
        MakeGameScene(level);
        Probe("LauncherProbe", "MakeField", {BoxInt(c.shots)});
        RunFrame();
        Probe("LauncherProbe", "EnableInput");
        Tap(0, 0);
        LogCapture capture;
        Progress("AllTargetsDown");
        if (c.fireAgainAt > 0)
        {
            RunFor(c.fireAgainAt);
            Tap(0, 0);
        }
        RunFor(c.quitAt - c.fireAgainAt);
        Quit();
        const std::string stored = std::string(c.stored) + " notices 0";
        EXPECT_EQ(Progress("Progress"), stored) << c.moment;
        RunFor(7.0F - c.quitAt);
        EXPECT_EQ(Progress("Progress"), stored) << c.moment << ", once the sequence went on";
        EXPECT_EQ(CountEntries(capture, " stored: "), 1u) << c.moment << "\n" << capture.Console();
        EXPECT_TRUE(capture.Contains("Result of level " + m_Case + std::to_string(level) + ": new best, score " +
                                     std::to_string(c.score) + ","))
            << c.moment << "\n"
            << capture.Console();
        Progress("EndGameScene");
    }
}

// A world's total that a damaged file spoiled (-1, 0 or a text where a masked value belongs, or more stars than its
// 60 levels hold) and a level's stars outside 0 to 3 are reported once, however often they are read. The level's
// stars read as none, on the level list too, and its next win stores them again; the total is rebuilt from the
// world's levels (their stars, or those their best shots earn where a level's stars are lost, and their best scores)
// and stored so: by a win that is no new best, by the world list, which shows it and opens the world it opens, and
// by a new best, whose difference then counts on the rebuilt total.
TEST_F(ProgressTest, DamagedWorldTotalsAreRebuiltFromTheWorldsLevels)
{
    struct Case
    {
        const char* what;
        const char* raw;
        int listedStars; // the stars the level list counts while the damage stands
    };
    const Case cases[] = {
        {"world stars", "-1", 5},         {"world stars", "0", 5},         {"world stars", "text", 5},
        {"world stars", "masked 181", 5}, {"world score", "-1", 5},        {"world score", "0", 5},
        {"world score", "text", 5},       {"level stars", "masked 99", 2}, {"level stars", "masked 4", 2}};
    const std::string test = m_Case;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const std::string damage = std::string(c.what) + " " + c.raw;
        StartCase(test + std::to_string(i));
        Progress("ClearWorldStars", {ManagedString("Harbor")});
        MakeGameScene(61, "Harbor");
        RunFrame();
        EXPECT_EQ(Win(500, 3), "True best 500 shots 3 stars 2 unlocked 2 world 500/2 notices 0") << damage;
        MakeGameScene(60, "Harbor");
        RunFrame();
        EXPECT_EQ(Win(1000, 1), "True best 1000 shots 1 stars 3 unlocked 2 world 1500/5 notices 0") << damage;
        LogCapture capture;
        auto spoil = [&] { Progress("DamageProgress", {ManagedString(c.what), ManagedString(c.raw)}); };

        spoil();
        EXPECT_EQ(Win(900, 2), "False best 1000 shots 1 stars 3 unlocked 2 world 1500/5 notices 0") << damage;

        spoil();
        MakeMenuScene(1, 0);
        EXPECT_TRUE(capture.Contains("Menu: levels of Harbor" + m_Case + ", page 1 (3 open, " +
                                     std::to_string(c.listedStars) + " stars)"))
            << damage << "\n"
            << capture.Console();
        EXPECT_EQ(Progress("WorldButtons"), "Meadow open 0 Harbor open 5") << damage;
        const std::string texts = Progress("WorldButtonTexts");
        EXPECT_NE(texts.find("Harbor 1500 5 stars"), std::string::npos) << damage << ": " << texts;

        spoil();
        EXPECT_EQ(Win(1500, 3), "True best 1500 shots 3 stars 2 unlocked 2 world 2000/4 notices 0") << damage;
        EXPECT_EQ(CountEntries(capture, "Saved progress"), 1u) << damage << "\n" << capture.Console();
    }
}
