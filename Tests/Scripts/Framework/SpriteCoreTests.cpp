#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The framework's sprite core driven from probe scripts: each probe runs a scenario in the runtime and answers
// with a short text of what it saw.
class SpriteCoreTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("PumpProbe", "SetTimeScale", {BoxFloat(1.0F)});
        ScriptTest::TearDown();
        for (TextAsset* asset : m_Assets)
            DestroySingleObject(asset);
    }

    MonoObject* TextAssetWith(const std::string& name, const std::string& text)
    {
        TextAsset* asset = static_cast<TextAsset*>(Produce(ClassID(TextAsset), 0, nullptr, kCreateObjectDefault));
        asset->SetName(name.c_str());
        asset->SetScript(text, true);
        m_Assets.push_back(asset);
        return GetManagedWrapper(asset);
    }

    MonoBehaviour& AnimatedSprite(const char* name)
    {
        MonoBehaviour* sprite = AddScript(MakeGameObject(name), "PumpTestSprite");
        EXPECT_NE(sprite, nullptr);
        return *sprite;
    }

    // A little over one animation frame at ten frames a second, so that rounding in the clock never leaves a
    // frame short of being due.
    static constexpr float kFrameSeconds = 0.104F;

    // Runs frames of real time, one animation frame each.
    static std::string RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(kFrameSeconds);
        return DrainScriptLog();
    }

    std::vector<TextAsset*> m_Assets;
};

TEST_F(SpriteCoreTest, LinkedListWalksSurviveRemovals)
{
    EXPECT_EQ(Probe("LinkedListProbe", "WalkOrder"), "cba count 3");
    EXPECT_EQ(Probe("LinkedListProbe", "CursorWalkRemovingEach"), "cba empty True count 0");
    // Removing the visited item (middle, head, tail) or the item after it: the walk goes on with what follows.
    EXPECT_EQ(Probe("LinkedListProbe", "IteratorRemovals"), "cba left ca|cba left ba|cba left cb|ca left ca");
    EXPECT_EQ(Probe("LinkedListProbe", "IteratorPool"),
              "begin empty done True reused True released twice gives one True");
    EXPECT_EQ(Probe("LinkedListProbe", "ClearUnlinks"), "unlinked True empty True count 0 rewind False");
    EXPECT_EQ(Probe("LinkedListProbe", "RemoveStranger"), "cba count 3");
}

TEST_F(SpriteCoreTest, FrameAnimationsLoopTurnAndEnd)
{
    EXPECT_EQ(Probe("FrameAnimationProbe", "Playback"),
              "0,1,2,end|0,1,2,1,0,end|3,2,1,0,3,2,1,0,end|0,1,2,0,1,2,0,1,2,end|0,1,0,1,0,1,0,");
    EXPECT_EQ(Probe("FrameAnimationProbe", "NoFrames"), "False (7,7,7,7)");
    EXPECT_EQ(Probe("FrameAnimationProbe", "CurrentFrameBounds"), "1");
    EXPECT_EQ(Probe("FrameAnimationProbe", "Sizes"), "0.5 3 24 -1 -1");
    EXPECT_EQ(Probe("FrameAnimationProbe", "Positions"), "0+ 3+ 2- 1+ 0+");
    EXPECT_EQ(Probe("FrameAnimationProbe", "WrappedCells"),
              "(0,1,0.25,0.5)(0.25,1,0.25,0.5)(0.5,1,0.25,0.5)(0.75,1,0.25,0.5)(0,0.5,0.25,0.5)");
    EXPECT_EQ(Probe("FrameAnimationProbe", "GridCells"), "(0.5,1,0.25,0.5)(0.75,1,0.25,0.5)(0.5,0.5,0.25,0.5) 0.2");
    // Forward into the second sub-animation at its first frame; backward into the first at its last but one.
    EXPECT_EQ(Probe("FrameAnimationProbe", "Sequences"), "0,1,2,10,11,12,end|12,11,10,1,0,end|6");
}

TEST_F(SpriteCoreTest, AnimationDefinitionWithMissingLayoutIsReportedAndCutShort)
{
    LogCapture capture;
    EXPECT_EQ(Probe("FrameAnimationProbe", "FromDefinition"),
              "walk 4 2 True 10 HideSprite 2 (0.5,0.25,0.125,0.125) (0.5,0.5)");
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_NE(capture.Entries()[0].message.find("frame 1 has no layout"), std::string::npos);
}

TEST_F(SpriteCoreTest, QuadCornersFollowAnchorPlaneAndWinding)
{
    EXPECT_EQ(Probe("SpriteGeometryProbe", "Anchors"),
              "(0,0)(4,-2) (-2,0)(2,-2) (-4,0)(0,-2) (0,1)(4,-1) (-2,1)(2,-1) (-4,1)(0,-1) (0,2)(4,0) (-2,2)(2,0) "
              "(-4,2)(0,0) (-2,1)(2,-1) mirrored (4,2)(0,0)");
    EXPECT_EQ(Probe("SpriteGeometryProbe", "Planes"),
              "(10,20,30)(10,18,30)(14,18,30)(14,20,30)|(10,20,30)(10,20,28)(14,20,28)(14,20,30)|"
              "(10,20,30)(10,18,30)(10,18,34)(10,20,34)|pushes 6 centre (10,19,32)");
    EXPECT_EQ(Probe("SpriteGeometryProbe", "SizeWithoutMesh"), "3x5True stored 0x0");
}

TEST_F(SpriteCoreTest, UVsComeFromTheFrameAndTheTexture)
{
    EXPECT_EQ(Probe("SpriteGeometryProbe", "TexelConversions"), "(0,0)(0,0) (0,1)(1,0)(0.25,0.125)");
    EXPECT_EQ(Probe("SpriteGeometryProbe", "FrameUVs"), "(0.21,0.64)(0.21,0.41)(0.69,0.41)(0.69,0.64) floored True");
    EXPECT_EQ(Probe("SpriteGeometryProbe", "Sizing"), "0x0 4x0.5");
}

TEST_F(SpriteCoreTest, TruncationAndClippingCutTheQuad)
{
    EXPECT_EQ(Probe("SpriteGeometryProbe", "Truncation"), "(1,-2,0)(0,0,0.25,1) (0,0,0)(4,-2,0)(0,0,1,1)");
    EXPECT_EQ(Probe("SpriteGeometryProbe", "Clipping"),
              "-1.5 (10,0)(10,-2) (1,0,0)(4,-1,0)(0.25,0.5,0.75,0.5) True False (0,0,0)(0,0,1,1)");
}

TEST_F(SpriteCoreTest, BatchSlotsWriteTheirQuadIntoTheSharedArraysInDrawOrder)
{
    EXPECT_EQ(Probe("SpriteGeometryProbe", "BatchSlots"),
              "index 3 vertices 12,13,14,15 triangles 12,15,13,15,14,13 shared (0,0,0)(2,-1,0) colour 0 again True "
              "holds True hidden (0,0,0)(0,0,0) removed False True reused True grown 4 32 48");
}

TEST_F(SpriteCoreTest, SettingsMirrorReappliesWhatChanged)
{
    // A sprite with a mesh of its own drops a draw layer and a batch manager; hiding follows hiddenAtStart only
    // when nothing that rebuilds the mesh changed with it.
    EXPECT_EQ(Probe("MirrorProbe", "Changes"),
              "same False layer True 0 manager True True width True hidden False shown True False follows True");
}

TEST_F(SpriteCoreTest, PixelRectSnapshotTellsAnEditedRectangle)
{
    EXPECT_EQ(Probe("MirrorProbe", "PixelRect"), "same False dimensions True corner True again False");
}

const char kFont[] = "info face=\"Probe Sans\" size=-16 bold=0\r\n"
                     "common lineHeight=18 base=14 scaleW=256 scaleH=256 pages=1\n"
                     "page id=0 file=\"probe.png\"\n"
                     "chars count=3\n"
                     "char id=65 x=0 y=0 width=16 height=16 xoffset=1 yoffset=2 xadvance=10 page=0\n"
                     "char id=86 x=32 y=64 width=16 height=16 xoffset=0 yoffset=3 xadvance=9 page=0\n"
                     "char id=9 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=20 page=0\n"
                     "kernings count=2\n"
                     "kerning first=65 second=86 amount=-2\n"
                     "kerning first=86 second=65 amount=-1\n";

TEST_F(SpriteCoreTest, BitmapFontReadsGlyphsAndKerning)
{
    MonoObject* font = TextAssetWith("probe", kFont);
    EXPECT_EQ(Probe("FontProbe", "Describe", {font}),
              "Probe|16 18 14|65 (0,0.9375,0.0625,0.0625) 1 -2 10|86 (0.125,0.6875,0.0625,0.0625) 0 -3 9|"
              "0 (0,0,0,0) 0 0 0");
    // AV adds V's kerning after A; the range 2..100 of VVAVA sums A, V, A.
    EXPECT_EQ(Probe("FontProbe", "Advances", {font}), "17 18 0 26 26 0 7");
    EXPECT_EQ(Probe("FontProbe", "Strip", {font}), "A\t\nV");
}

TEST_F(SpriteCoreTest, BadFontFilesAreReportedAndKeepWhatWasRead)
{
    struct Case
    {
        const char* text;
        const char* described;
        const char* report;
    };
    const Case kCases[] = {
        // A number that does not parse counts as 0 and is reported; the glyph still loads.
        {"info face=f size=8\ncommon lineHeight=9 base=7 scaleW=64 scaleH=64 pages=1\nchars count=1\n"
         "char id=65 x=zz y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n",
         "f|8 9 7|65 (0,0.875,0.125,0.125) 0 0 8|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0", "\"zz\" of \"x\""},
        // No texture size: the font is refused rather than giving infinite UVs.
        {"info face=f size=8\ncommon lineHeight=9 base=7 scaleW=0 scaleH=64 pages=1\nchars count=1\n"
         "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n",
         "f|8 9 7|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0", "no positive texture size"},
        // A missing key is reported, and so are the keys after it in that record.
        {"info face=f size=8\ncommon lineHeight=9 scaleW=64 scaleH=64 pages=1\nchars count=0\n",
         "f|8 9 0|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0", "key \"base\" is missing"},
        // Several pages are reported; loading goes on.
        {"info face=f size=8\ncommon lineHeight=9 base=7 scaleW=64 scaleH=64 pages=2\nchars count=1\n"
         "char id=86 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n",
         "f|8 9 7|0 (0,0,0,0) 0 0 0|86 (0,0.875,0.125,0.125) 0 0 8|0 (0,0,0,0) 0 0 0", "several pages"},
        // A glyph count larger than the file does not size the glyph table.
        {"info face=f size=8\ncommon lineHeight=9 base=7 scaleW=64 scaleH=64 pages=1\nchars count=2000000000\n"
         "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n",
         "f|8 9 7|65 (0,0.875,0.125,0.125) 0 0 8|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0", ""},
        // Glyph codes past 16 bits keep their own entry instead of overwriting a character's.
        {"info face=f size=8\ncommon lineHeight=9 base=7 scaleW=64 scaleH=64 pages=1\nchars count=2\n"
         "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8\n"
         "char id=65601 x=8 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=5\n",
         "f|8 9 7|65 (0,0.875,0.125,0.125) 0 0 8|0 (0,0,0,0) 0 0 0|0 (0,0,0,0) 0 0 0", ""},
    };
    for (const Case& c : kCases)
    {
        LogCapture capture;
        EXPECT_EQ(Probe("FontProbe", "Describe", {TextAssetWith("bad", c.text)}), c.described) << c.text;
        std::string reports;
        for (const LogCapture::Entry& entry : capture.Entries())
            reports += entry.message + "\n";
        if (*c.report)
            EXPECT_NE(reports.find(c.report), std::string::npos) << reports;
        else
            EXPECT_EQ(reports, "") << c.text;
    }
}

TEST_F(SpriteCoreTest, PumpStepsSpritesOnRealTimeEvenAtTimeScaleZero)
{
    MonoBehaviour& sprite = AnimatedSprite("s");
    CallScript(sprite, "PlayLooping");
    EXPECT_EQ(RunFrames(3), "s0|s1|s2|s0");
    Probe("PumpProbe", "SetTimeScale", {BoxFloat(0.0F)});
    EXPECT_EQ(RunFrames(2), "s1|s2");
    // A long frame shows every frame that came due.
    RunFrame(0.3F);
    EXPECT_EQ(DrainScriptLog(), "s0|s1|s2");
}

TEST_F(SpriteCoreTest, DisablingAndEnablingKeepsOneRegistration)
{
    MonoBehaviour& sprite = AnimatedSprite("s");
    CallScript(sprite, "PlayLooping");
    EXPECT_EQ(RunFrames(1), "s0|s1");
    sprite.SetEnabled(false);
    CallScript(sprite, "ReportAnimating");
    EXPECT_EQ(RunFrames(2), "s animating");
    sprite.SetEnabled(true);
    sprite.SetEnabled(false);
    sprite.SetEnabled(true);
    // Back on the pump once: one step a pass.
    EXPECT_EQ(RunFrames(2), "s2|s0");
}

TEST_F(SpriteCoreTest, SpritesLeavingDuringAPassDoNotEndIt)
{
    MonoBehaviour& first = AnimatedSprite("a");
    MonoBehaviour& second = AnimatedSprite("b");
    MonoBehaviour& third = AnimatedSprite("c");
    for (MonoBehaviour* sprite : {&first, &second, &third})
        CallScript(*sprite, "PlayLooping");
    DrainScriptLog();
    // The newest sprite steps first: c takes b off the pump, and a still steps in the same pass.
    CallScript(third, "RemoveOnStep", second.GetInstance());
    EXPECT_EQ(RunFrames(1), "c1|a1");
    // The head ends its animation and leaves: the next sprite still steps.
    MonoBehaviour& once = AnimatedSprite("o");
    CallScript(once, "PlayOnce");
    EXPECT_EQ(RunFrames(3), "o0|o1|c2|a2|o2|c0|a0|o:end|c1|a1");
}

TEST_F(SpriteCoreTest, PumpStartsAgainAfterItWasDestroyed)
{
    MonoBehaviour& first = AnimatedSprite("a");
    CallScript(first, "PlayLooping");
    EXPECT_EQ(RunFrames(1), "a0|a1");
    Probe("PumpProbe", "DestroyPump");
    EXPECT_EQ(Probe("PumpProbe", "PumpStarted"), "False");
    EXPECT_EQ(RunFrames(1), "");
    MonoBehaviour& second = AnimatedSprite("b");
    CallScript(second, "PlayLooping");
    EXPECT_EQ(Probe("PumpProbe", "PumpStarted"), "True");
    EXPECT_EQ(RunFrames(1), "b0|b1|a2");
}
} // namespace
