/*
 * Tests the quality settings manager: its six default levels, the shape of its type tree, how the
 * current level is chosen after a load, the range checks of CheckConsistency, and what
 * ApplySettings hands to the texture system. The fixture makes a fresh settings object for each
 * test and destroys it afterwards, resetting the global mip skip and anisotropic filtering that
 * applying settings changes. RoundTrip writes the fixture's object and reads it into a new one, so
 * tests see values as a stored file would give them; callers destroy that copy.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
class QualitySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        m_Settings = CreateTestObject<QualitySettings>();
    }
    void TearDown() override
    {
        DestroySingleObject(m_Settings);
        // Applying or loading settings changes this process-wide texture state, so it is reset to
        // keep later tests independent.
        SetTextureQualityMipSkip(0);
        Texture::SetGlobalAnisotropicFiltering(1);
    }
    // The settings as stored and read back into a new object.
    QualitySettings* RoundTrip()
    {
        // The caller owns the returned object and must destroy it.
        QualitySettings* read = CreateTestObject<QualitySettings>();
        ReadObject(*read, WriteObject(*m_Settings));
        return read;
    }
    QualitySettings* m_Settings = nullptr;
};
} // namespace

TEST_F(QualitySettingsTest, DefaultsAreTheSixLevelsWithGoodCurrent)
{
    EXPECT_EQ(m_Settings->GetCurrentIndex(), QualitySettings::kGood);
    EXPECT_EQ(m_Settings->GetDefaultMobileQuality(), QualitySettings::kGood);
    const QualitySetting& fantastic = m_Settings->GetLevel(QualitySettings::kFantastic);
    EXPECT_EQ(fantastic.pixelLightCount, 4);
    EXPECT_EQ(fantastic.shadowCascades, 4);
    EXPECT_FLOAT_EQ(fantastic.shadowDistance, 300.0f);
    EXPECT_TRUE(fantastic.softParticles);
    const QualitySetting& fastest = m_Settings->GetLevel(QualitySettings::kFastest);
    EXPECT_EQ(fastest.textureQuality, 1);
    EXPECT_EQ(fastest.blendWeights, 1);
    EXPECT_FALSE(fastest.syncToVBL);
    EXPECT_TRUE(m_Settings->GetLevel(QualitySettings::kGood).syncToVBL);
    EXPECT_EQ(m_Settings->GetLevel(QualitySettings::kBeautiful).antiAliasing, 2);
}

TEST_F(QualitySettingsTest, TypeTreeNamesTheLevelsAndMarksEveryField)
{
    TypeTree tree;
    // The test expects the four default-level fields, then one child per level named after the
    // level, each carrying flag 0x800.
    GenerateTypeTree(*m_Settings, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
    {
        names.push_back(child.m_Name);
        EXPECT_TRUE(child.m_MetaFlag & 0x800) << child.m_Name;
    }
    const std::vector<std::string> kExpected = {"m_DefaultStandaloneQuality",
                                                "m_DefaultWebPlayerQuality",
                                                "m_DefaultMobileQuality",
                                                "m_EditorQuality",
                                                "Fastest",
                                                "Fast",
                                                "Simple",
                                                "Good",
                                                "Beautiful",
                                                "Fantastic"};
    EXPECT_EQ(names, kExpected);
    // Index 7 is the fourth level, Good, after the four default fields.
    const TypeTree& good = *std::next(tree.m_Children.begin(), 7);
    EXPECT_EQ(good.m_Type, "QualitySetting");
    std::vector<std::string> fields;
    for (const TypeTree& field : good.m_Children)
        fields.push_back(field.m_Name);
    EXPECT_EQ(fields.back(), "syncToVBL");
    EXPECT_EQ(fields[9], "softParticles");
    // The field after softParticles, at index 10, is expected to carry bit 0x001 as well as 0x800.
    EXPECT_EQ(std::next(good.m_Children.begin(), 10)->m_MetaFlag & 0x801, 0x801);
}

TEST_F(QualitySettingsTest, CurrentLevelAfterLoadingIsTheMobileDefaultOrThePreference)
{
    m_Settings->SetDefaultMobileQuality(1);
    m_Settings->SetCurrentIndex(4); // stored as the editor's level; a read ignores it
    // Checked only while the preference key is unset; once the loop below sets it, the preference
    // decides the level.
    if (!PlayerPrefsHasKey("OxbelGraphicsQuality"))
    {
        QualitySettings* read = RoundTrip();
        read->CheckConsistency();
        read->DidLoad(1);
        EXPECT_EQ(read->GetCurrentIndex(), 1) << "no preference: the stored mobile default";
        DestroySingleObject(read);
    }
    struct Case
    {
        int preference;
        int expected;
    };
    // A preference outside the levels is clamped: 9 gives 5, the last level, and -2 gives 0; 3 is
    // kept.
    const Case kCases[] = {{9, 5}, {-2, 0}, {3, 3}};
    for (const Case& c : kCases)
    {
        QualitySettings* read = RoundTrip();
        PlayerPrefsSetInt("OxbelGraphicsQuality", c.preference);
        read->CheckConsistency();
        read->DidLoad(1);
        EXPECT_EQ(read->GetCurrentIndex(), c.expected) << "preference " << c.preference;
        // Loading also applies the chosen level, so the global mip skip equals that level's
        // textureQuality.
        EXPECT_EQ(GetTextureQualityMipSkip(), read->GetCurrent().textureQuality) << "applied on load";
        DestroySingleObject(read);
    }
}

TEST_F(QualitySettingsTest, ConsistencyCheckRoundsCountsToOneTwoOrFour)
{
    QualitySetting& level = m_Settings->GetLevelForEditing(0);
    struct Case
    {
        int stored;
        int expected;
    };
    // Read plus check rounds counts down to 1, 2 or 4: 1 or less gives 1, 2 and 3 give 2, and 4 or
    // more gives 4.
    const Case kCases[] = {{3, 2}, {7, 4}, {0, 1}, {-5, 1}, {4, 4}, {1, 1}, {2, 2}, {5, 4}};
    for (const Case& c : kCases)
    {
        level.shadowCascades = c.stored;
        level.blendWeights = c.stored;
        QualitySettings* read = RoundTrip();
        read->CheckConsistency();
        EXPECT_EQ(read->GetLevel(0).shadowCascades, c.expected) << c.stored;
        EXPECT_EQ(read->GetLevel(0).blendWeights, c.expected) << c.stored;
        DestroySingleObject(read);
    }
    // Checked in place, without a round trip: negative counts and distances become 0, shadows
    // above 2 become 2, and textureQuality above 3 becomes 3.
    level.pixelLightCount = -1;
    level.shadowDistance = -4.0f;
    level.shadows = 9;
    level.textureQuality = 4;
    level.anisotropicTextures = -1;
    level.antiAliasing = 9;
    m_Settings->CheckConsistency();
    EXPECT_EQ(level.pixelLightCount, 0);
    EXPECT_FLOAT_EQ(level.shadowDistance, 0.0f);
    EXPECT_EQ(level.shadows, 2);
    EXPECT_EQ(level.textureQuality, 3);
    EXPECT_EQ(level.anisotropicTextures, 0);
    EXPECT_EQ(level.antiAliasing, 9) << "anti-aliasing is left as stored";
    m_Settings->SetCurrentIndex(0);
    // Though level 0 keeps an anti-aliasing value of 9, the desired MSAA samples are reported as
    // 4.
    EXPECT_EQ(m_Settings->GetDesiredMSAASamples(), 4);
}

TEST_F(QualitySettingsTest, ApplyingHandsAnisotropyThenTextureQualityToTheTextures)
{
    m_Settings->SetCurrentIndex(QualitySettings::kFastest);
    m_Settings->ApplySettings();
    // The fastest level turns anisotropic filtering off and skips one mip level.
    EXPECT_EQ(TextureSettings::GetAnisoMinimum(), 1);
    EXPECT_EQ(TextureSettings::GetAnisoMaximum(), 1);
    EXPECT_EQ(GetTextureQualityMipSkip(), 1);
}

TEST_F(QualitySettingsTest, AStoredDefaultOutsideTheLevelsReadsAsTheNearestLevel)
{
    // 77 is beyond the six levels; after a read, the current index is 5, the last level.
    m_Settings->SetDefaultMobileQuality(77);
    QualitySettings* read = RoundTrip();
    EXPECT_EQ(read->GetCurrentIndex(), 5);
    DestroySingleObject(read);
}
