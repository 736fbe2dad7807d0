#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Animated and super sprites, sprite batches and sprite text, driven by probe scripts. Animations run at ten
// frames a second on the sprite pump's real-time clock.
class AnimatedSpriteTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("AnimationProbe", "Cleanup");
        ScriptTest::TearDown();
        for (TextAsset* asset : m_Assets)
            DestroySingleObject(asset);
    }

    // A little over one animation frame, so that rounding in the clock never leaves a frame short of being due.
    static std::string Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(0.104F);
        return DrainScriptLog();
    }

    MonoObject* Font()
    {
        const char kFont[] = "info face=\"Probe\" size=16\n"
                             "common lineHeight=20 base=14 scaleW=256 scaleH=256 pages=1\n"
                             "chars count=4\n"
                             "char id=65 x=0 y=0 width=16 height=16 xoffset=1 yoffset=2 xadvance=10\n"
                             "char id=86 x=16 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=9\n"
                             "char id=32 x=32 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5\n"
                             "char id=42 x=48 y=0 width=16 height=16 xoffset=0 yoffset=2 xadvance=6\n"
                             "kernings count=2\n"
                             "kerning first=65 second=86 amount=-2\n"
                             "kerning first=86 second=65 amount=-1\n";
        TextAsset* asset = static_cast<TextAsset*>(Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault));
        asset->SetName("probe font");
        asset->SetScript(kFont, true);
        m_Assets.push_back(asset);
        return GetManagedWrapper(asset);
    }

    std::vector<TextAsset*> m_Assets;
};

TEST_F(AnimatedSpriteTest, ASingleFrameThatStaysEndsAtOnceWithoutJoiningThePump)
{
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "OneFrameAnimation"), "one:end|one0 animating False");
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "FrameRates"), "0.0001 0.0001");
}

TEST_F(AnimatedSpriteTest, EndActionsRunWhenTheFramesRunOut)
{
    // 0: the last frame stays; 3: hidden; a stall shows every frame due and ends in the same step.
    Probe("AnimatedSpriteProbe", "Play", {BoxInt(3), BoxInt(0), BoxInt(0)});
    EXPECT_EQ(Frames(3), "s0|s1|s2|s:end");
    Probe("AnimationProbe", "Cleanup");
    Probe("AnimatedSpriteProbe", "Play", {BoxInt(3), BoxInt(0), BoxInt(3)});
    RunFrame(0.5F);
    EXPECT_EQ(DrainScriptLog(), "s0|s:hide|s:end");
    Probe("AnimationProbe", "Cleanup");
    // 2: the listener hears of the end, then the default animation plays.
    Probe("AnimatedSpriteProbe", "PlayJump");
    EXPECT_EQ(Frames(4), "s0|s1|s2|s:end|s0|s1");
    Probe("AnimationProbe", "Cleanup");
    // 5: the listener hears of it once, then the sprite and its object go.
    Probe("AnimatedSpriteProbe", "Play", {BoxInt(2), BoxInt(0), BoxInt(5)});
    EXPECT_EQ(Frames(3), "s0|s1|s:end");
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Exists", {ManagedString("s")}), "False");
}

TEST_F(AnimatedSpriteTest, PlayingLoopsJumpsAndIsNotRestartedWhenAlreadyPlaying)
{
    Probe("AnimatedSpriteProbe", "Play", {BoxInt(3), BoxInt(-1), BoxInt(0)});
    EXPECT_EQ(Frames(2), "s0|s1|s2");
    Probe("AnimatedSpriteProbe", "PlayUnlessPlaying", {ManagedString("walk")});
    EXPECT_EQ(Frames(1), "s0");
    Probe("AnimatedSpriteProbe", "JumpTo", {BoxInt(2)});
    EXPECT_EQ(Frames(1), "s2|s0");
}

TEST_F(AnimatedSpriteTest, MissingAnimationsAreReportedAndTheSpriteGoesOn)
{
    LogCapture capture;
    // Names match whatever their case for states; FindAnim wants the exact name.
    EXPECT_EQ(Probe("AnimatedSpriteProbe", "Lookups"), "1 -1 True Idle True");
    std::string reports;
    for (const LogCapture::Entry& entry : capture.Entries())
        reports += entry.message + "\n";
    EXPECT_NE(reports.find("no animation -1"), std::string::npos) << reports;
    EXPECT_NE(reports.find("no animation 2"), std::string::npos) << reports;
    EXPECT_NE(reports.find("no animation \"Run\""), std::string::npos) << reports;
}

TEST_F(AnimatedSpriteTest, SuperSpritePlaysItsEntriesInTurn)
{
    // Repeat 0: each entry once, the next shown as the previous hides, then the super sprite is done. Starting
    // hides every entry and rewinding shows the first one's first frame; the entry without a sprite is dropped.
    Probe("SuperSpriteProbe", "Make", {BoxInt(0), BoxBool(false), BoxInt(0)});
    EXPECT_EQ(Frames(5), "a:hide|b:hide|a0|b:hide|a:show|a1|a:hide|b:show|b0|b1|super:done");
}

TEST_F(AnimatedSpriteTest, SuperSpritePingPongsAndPausesWhileHidden)
{
    Probe("SuperSpriteProbe", "Make", {BoxInt(-1), BoxBool(true), BoxInt(0)});
    // The turn at b does not show b's last frame twice; back in a the sequence runs a backwards.
    EXPECT_EQ(Frames(5), "a:hide|b:hide|a0|b:hide|a:show|a1|a:hide|b:show|b0|b1|b0|b:hide|a:show|a1");
    Probe("SuperSpriteProbe", "Hide", {BoxBool(true)});
    EXPECT_EQ(Frames(2), "a:hide");
    Probe("SuperSpriteProbe", "Hide", {BoxBool(false)});
    EXPECT_EQ(Frames(2), "a:show|a0|a1");
}

TEST_F(AnimatedSpriteTest, BatchesGrowByTheirStepAndQueueSpritesUntilAwake)
{
    EXPECT_EQ(Probe("BatchProbe", "Growth"),
              "early True False woken True 40 ten 40 60 eleven 80 120 slot 10 bone s10 free bone batch weight 10 1");
    EXPECT_EQ(Probe("BatchProbe", "DrawOrder"), "120 120 012 021 021");
    EXPECT_EQ(Probe("BatchProbe", "Hundred"), "400 (1,-1,0)");
}

// Each quad is drawn where its sprite is and follows it: the slot's vertices are in the sprite's own space.
TEST_F(AnimatedSpriteTest, BatchedQuadsAreDrawnWhereTheirSpritesAre)
{
    ASSERT_EQ(Probe("BatchProbe", "Placed"), "skinned");
    std::vector<Object*> renderers;
    ASSERT_EQ(FindObjectsOfType(ClassID(SkinnedMeshRenderer), &renderers), 1);
    SkinnedMeshRenderer& batch = *static_cast<SkinnedMeshRenderer*>(renderers[0]);
    ASSERT_TRUE(batch.SkinMesh(1));
    AABB bounds;
    batch.GetWorldAABB(bounds);
    EXPECT_NEAR(bounds.GetMin().x, -2.0F, 1e-4F);
    EXPECT_NEAR(bounds.GetMax().x, 5.0F, 1e-4F);
    EXPECT_NEAR(bounds.GetMin().y, -2.0F, 1e-4F);
    EXPECT_NEAR(bounds.GetMax().y, 1.0F, 1e-4F);
    Probe("BatchProbe", "Move");
    batch.SetUpdateWhenOffscreen(true); // bounds again at every skinning
    ASSERT_TRUE(batch.SkinMesh(1));
    batch.GetWorldAABB(bounds);
    EXPECT_NEAR(bounds.GetMax().x, 6.0F, 1e-4F) << "the moved sprite carries its quad without an upload";
}

TEST_F(AnimatedSpriteTest, TextBlocksAreAnchoredAndLaidOutLineByLine)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "MiddleLeftBlock", {Font()}),
              "(0,2.8,0)(2.6,-2.8,0) lines 3 newline (0,0,0) second line (0.1,0.6,0)");
}

TEST_F(AnimatedSpriteTest, ColourTagsParseTheSameInEveryCultureAndBadOnesGiveTheBaseColour)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "Colours", {Font()}),
              "AVA VA|(1,1,1,1)(0.5,0,0,1)(0,1,0,0.502)(0,1,0,0.502)(1,1,1,1)(1,1,1,1)|(0,0,1,1)(0,0,1,1)");
}

TEST_F(AnimatedSpriteTest, TextWrapsAtBlanksSplitsLongWordsAndMasksPasswords)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "Wrapping", {Font()}), "AV/AV(2,0) AA/AA/A(2,1)(4,1) A/AA [A  V] **/* **/*");
}

TEST_F(AnimatedSpriteTest, TextsShareFontsAndKeepATextSetBeforeTheirFont)
{
    EXPECT_EQ(Probe("SpriteTextProbe", "FontSharing", {Font()}), "True True VA True");
}
} // namespace
