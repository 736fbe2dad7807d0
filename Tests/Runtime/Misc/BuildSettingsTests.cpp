/*
 * Tests for VersionStringToNumber and BuildSettings. They cover how version strings pack into an
 * integer, the defaults of a new settings object, and how level names and paths are looked up
 * after a serialization round trip. The fixture creates one settings object per test. Load sets
 * the levels on it, writes it, reads the data into a second object, calls DidLoad, and keeps that
 * copy so the fixture destructor can destroy it.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/BuildSettings.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

TEST(VersionStringToNumber, PacksMajorMinorPatchTypeAndBuild)
{
    struct Case
    {
        const char* version;
        unsigned int packed;
    };
    // Covers the empty string (0), missing minor and patch parts, a two-digit major, several type
    // letters with one- to three-digit build numbers, a version without a patch part, and an
    // uppercase type letter with no build number.
    const Case kCases[] = {
        {"1.6.0", 0x01608000u},    {"3.3.0f4", 0x03308004u}, {"2.7a1", 0x02704001u},
        {"3.2.0b12", 0x03206012u}, {"10.2.1", 0x10218000u},  {"", 0u},
        {"3", 0x03008000u},        {"3.1", 0x03108000u},     {"4.0.1d123", 0x04012123u},
        {"2.5.0x7", 0x02500007u},  {"3.3.0F", 0x03308000u},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(VersionStringToNumber(c.version), c.packed) << '"' << c.version << '"';
}

namespace
{
class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        m_Settings = CreateTestObject<BuildSettings>();
    }
    void TearDown() override { DestroySingleObject(m_Settings); }
    // Levels are set on the original before writing, so the copy gets them only through
    // serialization. DidLoad(1) is what recomputes derived values such as the packed version, as
    // the last test checks.
    BuildSettings* Load(const std::vector<std::string>& levels)
    {
        m_Settings->SetLevels(levels);
        BuildSettings* read = CreateTestObject<BuildSettings>();
        ReadObject(*read, WriteObject(*m_Settings));
        read->DidLoad(1);
        m_Read.push_back(read);
        return read;
    }
    void TearDownRead()
    {
        for (BuildSettings* read : m_Read)
            DestroySingleObject(read);
    }
    // Runs after TearDown, so the read copies outlive m_Settings briefly.
    ~BuildSettingsTest() override { TearDownRead(); }

    BuildSettings* m_Settings = nullptr;
    std::vector<BuildSettings*> m_Read;
};
} // namespace

TEST_F(BuildSettingsTest, NewSettingsCarryTheDefaultVersion)
{
    EXPECT_EQ(m_Settings->GetVersion(), "1.6.0");
    EXPECT_EQ(m_Settings->GetPackedVersion(), 0x01608000u);
    EXPECT_TRUE(m_Settings->GetEnableDynamicBatching());
    EXPECT_TRUE(m_Settings->GetIsDebugBuild());
}

TEST_F(BuildSettingsTest, LevelPathsStartWithMainDataThenNumberedLevels)
{
    BuildSettings* read = Load({"Assets/Menu.scene", "Assets/Game.scene", "Assets/End.scene"});
    EXPECT_EQ(read->GetLevelCount(), 3);
    // Index 0 is always mainData, and index i from 1 is level(i-1). Indices past the count or
    // below zero give an empty string, for both paths and names.
    EXPECT_EQ(read->GetLevelPathName(0), "mainData");
    EXPECT_EQ(read->GetLevelPathName(1), "level0");
    EXPECT_EQ(read->GetLevelPathName(2), "level1");
    EXPECT_EQ(read->GetLevelPathName(3), "");
    EXPECT_EQ(read->GetLevelPathName(-1), "");
    EXPECT_EQ(read->GetLevelName(1), "Game");
    EXPECT_EQ(read->GetLevelName(3), "");
}

TEST_F(BuildSettingsTest, AnEmptyLevelListLoadsAsOneNamelessLevelInMainData)
{
    // An empty list still reports one level, whose name is empty and which lives in mainData.
    BuildSettings* read = Load({});
    EXPECT_EQ(read->GetLevelCount(), 1);
    EXPECT_EQ(read->GetLevelName(0), "");
    EXPECT_EQ(read->GetLevelPathName(0), "mainData");
}

TEST_F(BuildSettingsTest, LevelIndexComparesNamesIgnoringCaseButNotFolders)
{
    // Matching uses the file name without folders and without its last extension, ignoring case.
    // "Game.final.scene" answers to "game.final", and "Levels/menu2" answers to "Menu2". A query
    // that contains folders, or names only a folder, gives -1.
    BuildSettings* read = Load({"Assets/Scenes/menu.scene", "Assets/Scenes/Game.final.scene", "Levels/menu2"});
    EXPECT_EQ(read->GetLevelIndex("MENU"), 0);
    EXPECT_EQ(read->GetLevelIndex("game.final"), 1);
    EXPECT_EQ(read->GetLevelIndex("Menu2"), 2);
    EXPECT_EQ(read->GetLevelIndex("Assets/Scenes/menu"), -1);
    EXPECT_EQ(read->GetLevelIndex("Scenes"), -1);
}

TEST_F(BuildSettingsTest, LoadingRecomputesThePackedVersion)
{
    BuildSettings* read = Load({"a"});
    EXPECT_EQ(read->GetPackedVersion(), 0x01608000u);
}
