/*
 * Checks how the player finds a build level by name or index, how it reports levels that are not
 * listed, have no file or whose file is a folder, how running in the background lifts a pause, and
 * how nested folders are created. The fixture makes the time, build and player settings managers
 * in code and puts them in their context slots. It points the base path at a fresh temporary
 * folder holding one-byte "mainData" and "level0" files, and lists three levels in the build
 * settings. TearDown restores the old base path, deletes the folder and destroys the managers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerApplicationProperties.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Misc/PlayerTestClasses.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Build and player settings created in code over a data folder of its own, holding "mainData" and "level0" (the
// build's levels 0 and 1), as the base of relative paths.
class PlayerApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePlayerTestClassesRegistered();
        ResetPlayerLoopState();
        ResetLevelState(0);
        const struct
        {
            int slot;
            int classID;
        } kManagers[] = {{kTimeManagerSlot, ClassID(TimeManager)},
                         {kBuildSettingsSlot, ClassID(BuildSettings)},
                         {kPlayerSettingsSlot, ClassID(PlayerSettings)}};
        for (const auto& manager : kManagers)
        {
            GameManager* created =
                static_cast<GameManager*>(Produce(manager.classID, 0, nullptr, kCreateObjectDefault));
            SetManagerPtrInContext(manager.slot, created);
            managers.push_back(created);
        }
        char pattern[] = "/tmp/oxbel-player-XXXXXX";
        // mkdtemp fills in the X's of the pattern in place, so the folder name is read back from
        // the pattern afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Kept so TearDown can restore the base path that other tests use.
        previousBase = GetBasePath();
        SetBasePath(folder);
        // Level 0's file is "mainData" and level N's is "level" followed by N-1. So only levels 0
        // and 1 have files, and "Missing" (level 2, file "level1") has none.
        WriteBytesToFile("x", 1, JoinPath(folder, "mainData"));
        WriteBytesToFile("x", 1, JoinPath(folder, "level0"));
        BuildSettings& buildSettings = *GetBuildSettingsPtr();
        buildSettings.SetLevels({"Assets/Menu.scene", "Assets/Game.scene", "Assets/Missing.scene"});
        // Run after SetLevels, so the load hook sees all three levels.
        buildSettings.DidLoad(kDidLoadFromMainThread);
    }
    void TearDown() override
    {
        SetBasePath(previousBase);
        DeleteFileOrDirectory(folder);
        for (GameManager* manager : managers)
            DestroySingleObject(manager);
        ResetPlayerLoopState();
    }

    std::vector<GameManager*> managers;
    std::string folder;
    std::string previousBase;
};

TEST_F(PlayerApplicationTest, LevelsAreFoundByNameOrIndexAndMissingOnesReported)
{
    struct Case
    {
        const char* name;
        int index;
        const char* levelPath; // null: refused
        const char* assetPath;
        int levelIndex;
    };
    // A name is matched without regard to case ("menu" finds "Menu"), and an empty name falls back
    // to the index. For example, "Game" is level 1: its file is "level0", its assets are
    // "sharedassets1.assets" and its index is 1. A refused lookup still clears every output to "",
    // "" and -1.
    const Case kCases[] = {
        {"Game", -1, "level0", "sharedassets1.assets", 1},
        {"menu", -1, "mainData", "sharedassets0.assets", 0},
        {"", 1, "level0", "sharedassets1.assets", 1},
        {"Missing", -1, nullptr, "", -1}, // listed, but its file is not there
        {"Nowhere", -1, nullptr, "", -1},
        {"", 7, nullptr, "", -1},
        {"", -5, nullptr, "", -1},
    };
    EXPECT_EQ(GetLevelCount(), 3);
    for (const Case& c : kCases)
    {
        LogCapture capture;
        // The stale values show that each output is overwritten even when the lookup fails.
        std::string levelPath = "stale", assetPath = "stale";
        int levelIndex = 42;
        bool found = GetLevelAndAssetPath(c.name, c.index, levelPath, assetPath, levelIndex);
        EXPECT_EQ(found, c.levelPath != nullptr) << c.name << c.index;
        EXPECT_EQ(levelPath, c.levelPath ? c.levelPath : "") << c.name << c.index;
        EXPECT_EQ(assetPath, c.assetPath) << c.name << c.index;
        EXPECT_EQ(levelIndex, c.levelIndex) << c.name << c.index;
        // The "not added to the build settings" line is logged exactly when the lookup fails, and
        // for the missing-file case as well.
        EXPECT_EQ(capture.Contains("couldn't be loaded because it has not been added to the build settings"), !found);
    }
    // The loaded level's name is its path without folder and extension: "Assets/Game.scene" gives
    // "Game".
    ResetLevelState(1);
    EXPECT_EQ(GetLoadedLevelName(), "Game");
}

// A folder where a level's file belongs is no level: the report names the level, its file and the cause.
TEST_F(PlayerApplicationTest, ALevelFileThatIsAFolderIsReportedAsSuch)
{
    // Stands where level 2's file would be.
    ASSERT_TRUE(CreateDirectory(JoinPath(folder, "level1")));
    for (const char* name : {"", "Missing"})
    {
        LogCapture capture;
        std::string levelPath, assetPath;
        int levelIndex = 0;
        // The empty name looks up index 2 and "Missing" looks up by name; both must produce the
        // same folder report.
        EXPECT_FALSE(GetLevelAndAssetPath(name, *name ? -1 : 2, levelPath, assetPath, levelIndex));
        EXPECT_TRUE(capture.Contains("Level 'Missing' (2) couldn't be loaded: its file '" + JoinPath(folder, "level1") +
                                     "' is a folder, not a level file"))
            << capture.Console();
    }
}

TEST_F(PlayerApplicationTest, RunningInBackgroundResumesAPausedPlayer)
{
    SetPlayerPause(kPlayerPaused);
    ASSERT_EQ(IsPlayerPaused(), kPlayerPaused);
    // Turning on background running while paused sets the player running again.
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(IsPlayerPaused(), kPlayerRunning);
    SetPlayerPause(kPlayerPaused);
    SetRunInBackground(true); // unchanged: stays paused
    EXPECT_EQ(IsPlayerPaused(), kPlayerPaused);
}

TEST_F(PlayerApplicationTest, FoldersAreCreatedWithTheirParentsUnlessAFileIsInTheWay)
{
    EXPECT_TRUE(CreateDirectoryRecursive(JoinPath(folder, "a/b/c")));
    EXPECT_TRUE(IsDirectory(JoinPath(folder, "a/b/c")));
    // A folder that already exists counts as created.
    EXPECT_TRUE(CreateDirectoryRecursive(JoinPath(folder, "a/b")));
    // Fails both on an existing file and on a path below a file.
    EXPECT_FALSE(CreateDirectoryRecursive(JoinPath(folder, "mainData")));
    EXPECT_FALSE(CreateDirectoryRecursive(JoinPath(folder, "mainData/inside")));
}
} // namespace
