/*
 * Tests PlayerSettings through a fresh object that SetUp creates and TearDown destroys: the
 * defaults of a new object, the clamping of the rendering path after a serialization round trip,
 * the stored field order, version and byte size, and how switching run-in-background on affects a
 * paused player.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Engine classes must be registered before CreateTestObject can make a PlayerSettings.
        SetUpEngineClassesOnce();
        m_Settings = CreateTestObject<PlayerSettings>();
    }
    void TearDown() override { DestroySingleObject(m_Settings); }
    PlayerSettings* m_Settings = nullptr;
};
} // namespace

TEST_F(PlayerSettingsTest, NewSettingsHaveTheStartUpDefaults)
{
    EXPECT_EQ(m_Settings->GetDefaultScreenWidth(), 1024);
    EXPECT_EQ(m_Settings->GetDefaultScreenHeight(), 768);
    EXPECT_EQ(m_Settings->GetDefaultWebScreenWidth(), 600);
    EXPECT_EQ(m_Settings->GetDefaultWebScreenHeight(), 450);
    EXPECT_EQ(m_Settings->GetRenderingPath(), 1);
    EXPECT_TRUE(m_Settings->GetUsePlayerLog());
    EXPECT_FALSE(m_Settings->GetRunInBackground());
    const PlayerSettings::AspectRatios& ratios = m_Settings->GetSupportedAspectRatios();
    EXPECT_TRUE(ratios.m_4_3 && ratios.m_5_4 && ratios.m_16_10 && ratios.m_16_9 && ratios.m_Others);
    EXPECT_EQ(m_Settings->GetAbsoluteURL(), "");
    EXPECT_EQ(m_Settings->GetSrcValue(), "");
}

TEST_F(PlayerSettingsTest, RenderingPathIsClampedByTheConsistencyCheck)
{
    struct Case
    {
        int stored;
        int expected;
    };
    // Out-of-range values clamp to the nearest end: 5 becomes 2 and -3 becomes 0, while 0 and 2
    // stay as they are.
    const Case kCases[] = {{5, 2}, {-3, 0}, {0, 0}, {2, 2}};
    for (const Case& c : kCases)
    {
        m_Settings->SetRenderingPath(c.stored);
        // The settings are written, read into a new object and then checked, so the clamp is
        // tested on the read copy, not on the setter.
        PlayerSettings* read = CreateTestObject<PlayerSettings>();
        ReadObject(*read, WriteObject(*m_Settings));
        read->CheckConsistency();
        EXPECT_EQ(read->GetRenderingPath(), c.expected) << "stored " << c.stored;
        DestroySingleObject(read);
    }
}

TEST_F(PlayerSettingsTest, StoredFieldsFollowTheirOrderAndAlignment)
{
    TypeTree tree;
    // The type tree's top-level children are the serialized fields, in order.
    GenerateTypeTree(*m_Settings, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> kExpected = {"AndroidProfiler",
                                                "defaultScreenOrientation",
                                                "targetDevice",
                                                "targetPlatform",
                                                "targetResolution",
                                                "companyName",
                                                "productName",
                                                "defaultScreenWidth",
                                                "defaultScreenHeight",
                                                "defaultScreenWidthWeb",
                                                "defaultScreenHeightWeb",
                                                "m_RenderingPath",
                                                "displayResolutionDialog",
                                                "defaultIsFullScreen",
                                                "useAlphaInDashboard",
                                                "runInBackground",
                                                "captureSingleScreen",
                                                "Override IPod Music",
                                                "usePlayerLog",
                                                "m_SupportedAspectRatios"};
    EXPECT_EQ(names, kExpected);
    EXPECT_EQ(tree.m_Version, 2);

    // Bool (4 with padding) + 4 ints + two empty strings + 6 ints + 6 bools padded to 8 + 5 bools padded to 8.
    EXPECT_EQ(WriteObject(*m_Settings).size(), 4u + 16u + 8u + 24u + 8u + 8u);
}

TEST_F(PlayerSettingsTest, TurningRunInBackgroundOnResumesAPausedPlayer)
{
    // The player tells nobody about pauses before the global managers exist.
    BuildSettings* build = CreateTestObject<BuildSettings>();
    // The pause calls go through the loop state, so build settings are installed and the loop
    // state reset before pausing.
    SetManagerPtrInContext(kBuildSettingsSlot, build);
    ResetPlayerLoopState();
    SetPlayerPause(kPlayerPaused);
    ASSERT_EQ(IsPlayerPaused(), kPlayerPaused);

    m_Settings->SetRunInBackground(true);
    EXPECT_TRUE(m_Settings->GetRunInBackground());
    // Switching the flag from off to on resumes the paused player.
    EXPECT_EQ(IsPlayerPaused(), kPlayerRunning);

    SetPlayerPause(kPlayerPaused);
    m_Settings->SetRunInBackground(true);
    // The flag is already on, so setting it again does not resume the player.
    EXPECT_EQ(IsPlayerPaused(), kPlayerPaused) << "a second true changes nothing";

    // The loop state is reset and the slot cleared before the build settings are destroyed, so
    // nothing is left pointing at them.
    ResetPlayerLoopState();
    SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
    DestroySingleObject(build);
}
