/*
 * Checks the packed 32-bit combiner words built by the ShaderKit helpers, then drives
 * ApplyCombiners and the device's combiner objects against a recording GL, inspecting the recorded
 * TexEnvi, TexEnvf and TexEnvfv calls. ApplyCombiners takes the last colour and alpha words by
 * reference, sends state for the words that differ from them and stores the new words back. The
 * fixture starts both caches at 0xFFFFFFFF so the first call in a test sends everything.
 * Device-level tests cover which stage lists are accepted and how per-pass environment state is
 * cached.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include "Runtime/GfxDevice/ParserTextureStage.h"
#include "Runtime/GfxDevice/TextureCombinerWord.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"

using namespace ShaderKit;

TEST(TextureCombinerWord, ExpressionsEncodeAsTheShaderLanguageWritesThem)
{
    struct Case
    {
        const char* expression;
        uint32_t word;
        uint32_t expected;
    };
    // Doubling and quadrupling show only in the top byte: the Double word has 0x02 where the plain
    // word has 0x01, and the Quad word carries 0x04.
    const Case kCases[] = {
        {"texture * primary", CombinerBinary(kCombinerTexture, kCombinerModulate, kCombinerPrimary), 0x01010103u},
        {"texture * primary Double", CombinerBinary(kCombinerTexture, kCombinerModulate, kCombinerPrimary, 2),
         0x02010103u},
        {"alpha of ', texture'", CombinerAsAlpha(CombinerReplace(kCombinerTexture)), 0x01050004u},
        {"previous * constant + texture Quad",
         CombinerMultiplyAdd(kCombinerPrevious, kCombinerMultiplyAdd, kCombinerConstant, kCombinerTexture, 4),
         0x0400A201u},
        {"one - texture", CombinerReplace(kCombinerOneMinus | kCombinerTexture), 0x01090000u},
        {"previous lerp(texture alpha) texture",
         CombinerLerp(kCombinerPrevious, kCombinerTexture | kCombinerAlpha, kCombinerTexture), 0x01008501u},
        {"lerp factor drops 'one -'", CombinerLerp(0, kCombinerOneMinus | kCombinerAlpha | kCombinerConstant, 1),
         0x01008601u},
        {"texture dot3 primary", CombinerBinary(kCombinerTexture, kCombinerDot3, kCombinerPrimary), 0x01010603u},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.word, c.expected) << c.expression;
    // A default stage carries the same alpha word as the 'alpha of texture' row above, no texture
    // (-1) and no constant colour.
    ParserTextureStage stage;
    EXPECT_EQ(stage.combColor, 0x01010000u);
    EXPECT_EQ(stage.combAlpha, 0x01050004u);
    EXPECT_EQ(stage.textureName, -1);
    EXPECT_FALSE(stage.hasConstantColor);
}

class Combiners : public RecordingDeviceFixture
{
protected:
    uint32_t cachedColor = 0xFFFFFFFFu;
    uint32_t cachedAlpha = 0xFFFFFFFFu;

    // Looks for a glTexEnvi call on GL_TEXTURE_ENV with this parameter and value. The recorded
    // arguments are compared as doubles, hence the casts.
    bool Sent(GLenum pname, GLenum value) const
    {
        return recorder.Has("TexEnvi", {gl::TEXTURE_ENV, double(pname), double(value)});
    }
    // The same check for glTexEnvf, which carries the RGB and alpha scale factors.
    bool SentScale(GLenum pname, double value) const
    {
        return recorder.Has("TexEnvf", {gl::TEXTURE_ENV, double(pname), value});
    }
};

TEST_F(Combiners, PreviousTimesTextureDoubled)
{
    ApplyCombiners(cachedColor, cachedAlpha, CombinerBinary(kCombinerPrevious, kCombinerModulate, kCombinerTexture, 2),
                   0x01050004u);
    EXPECT_TRUE(Sent(gl::TEXTURE_ENV_MODE, gl::COMBINE));
    EXPECT_TRUE(Sent(gl::COMBINE_RGB, gl::MODULATE));
    EXPECT_TRUE(Sent(gl::SRC0_RGB, gl::PREVIOUS));
    EXPECT_TRUE(Sent(gl::OPERAND0_RGB, gl::SRC_COLOR));
    EXPECT_TRUE(Sent(gl::SRC1_RGB, gl::TEXTURE));
    EXPECT_TRUE(Sent(gl::OPERAND1_RGB, gl::SRC_COLOR));
    // The 2 in the colour word becomes RGB_SCALE 2.0. The alpha word, the default 'alpha of
    // texture', yields REPLACE from TEXTURE at scale 1.0.
    EXPECT_TRUE(SentScale(gl::RGB_SCALE, 2.0));
    EXPECT_TRUE(Sent(gl::COMBINE_ALPHA, gl::REPLACE));
    EXPECT_TRUE(Sent(gl::SRC0_ALPHA, gl::TEXTURE));
    EXPECT_TRUE(Sent(gl::OPERAND0_ALPHA, gl::SRC_ALPHA));
    EXPECT_TRUE(SentScale(gl::ALPHA_SCALE, 1.0));
}

TEST_F(Combiners, TextureTimesPrimaryDoubleModulatesWithScaleTwo)
{
    ApplyCombiners(cachedColor, cachedAlpha, 0x02010103u, 0x02010103u);
    EXPECT_TRUE(Sent(gl::COMBINE_RGB, gl::MODULATE));
    EXPECT_TRUE(Sent(gl::SRC0_RGB, gl::TEXTURE));
    EXPECT_TRUE(Sent(gl::SRC1_RGB, gl::PRIMARY_COLOR));
    EXPECT_TRUE(SentScale(gl::RGB_SCALE, 2.0));
    // After the call the cache holds the colour word just sent, so repeating the same word would
    // be skipped.
    EXPECT_EQ(cachedColor, 0x02010103u);
}

TEST_F(Combiners, AlphaOperandsAlwaysNameTheAlphaVariant)
{
    struct Case
    {
        uint32_t alphaWord;
        GLenum operand;
    };
    // Alpha operands come out as SRC_ALPHA or ONE_MINUS_SRC_ALPHA whether or not the word sets
    // kCombinerAlpha.
    const Case kCases[] = {{CombinerReplace(kCombinerTexture), gl::SRC_ALPHA},
                           {CombinerReplace(kCombinerTexture | kCombinerOneMinus), gl::ONE_MINUS_SRC_ALPHA},
                           {CombinerReplace(kCombinerTexture | kCombinerAlpha), gl::SRC_ALPHA}};
    for (const Case& c : kCases)
    {
        recorder.Clear();
        // Clearing only the alpha cache forces the alpha combiner out again. The colour word stays
        // cached after the first round, so the recorder sees only alpha state.
        cachedAlpha = 0xFFFFFFFFu;
        ApplyCombiners(cachedColor, cachedAlpha, 0x01010000u, c.alphaWord);
        EXPECT_TRUE(Sent(gl::OPERAND0_ALPHA, c.operand)) << std::hex << c.alphaWord << "\n" << recorder.Dump();
    }
}

// Bits 8-10 of the colour word above 5 skip the alpha combiner (the alpha word is still recorded as applied):
// the dot products, and interpolations whose factor (source in bits 8-9, alpha in bit 10) lands there on 6 or 7.
TEST_F(Combiners, ColourWordsWithBits8To10AboveFiveLeaveAlphaUntouchedButRecordIt)
{
    struct Case
    {
        const char* what;
        uint32_t color;
        GLenum combine;
        bool isAlphaProgrammed;
    };
    const Case kCases[] = {
        {"texture dot3 primary", CombinerBinary(kCombinerTexture, kCombinerDot3, kCombinerPrimary), gl::DOT3_RGB,
         false},
        {"texture dot3rgba primary", CombinerBinary(kCombinerTexture, kCombinerDot3RGBA, kCombinerPrimary),
         gl::DOT3_RGBA, false},
        {"previous lerp(primary alpha) texture",
         CombinerLerp(kCombinerPrevious, kCombinerPrimary | kCombinerAlpha, kCombinerTexture), gl::INTERPOLATE, false},
        {"previous lerp(constant alpha) texture",
         CombinerLerp(kCombinerPrevious, kCombinerConstant | kCombinerAlpha, kCombinerTexture), gl::INTERPOLATE, false},
        {"previous lerp(texture alpha) texture",
         CombinerLerp(kCombinerPrevious, kCombinerTexture | kCombinerAlpha, kCombinerTexture), gl::INTERPOLATE, true},
        {"texture * primary", CombinerBinary(kCombinerTexture, kCombinerModulate, kCombinerPrimary), gl::MODULATE,
         true},
    };
    for (const Case& c : kCases)
    {
        recorder.Clear();
        // Both caches are reset so every case sends its colour word afresh.
        cachedColor = cachedAlpha = 0xFFFFFFFFu;
        ApplyCombiners(cachedColor, cachedAlpha, c.color, 0x01050004u);
        EXPECT_TRUE(Sent(gl::COMBINE_RGB, c.combine)) << c.what;
        EXPECT_EQ(Sent(gl::COMBINE_ALPHA, gl::REPLACE), c.isAlphaProgrammed) << c.what;
        // Even where the alpha combiner is skipped, the alpha cache takes the word, so passing the
        // same word again sends nothing.
        EXPECT_EQ(cachedAlpha, 0x01050004u) << c.what;
    }
}

TEST_F(Combiners, InterpolationProgramsItsFactor)
{
    const uint32_t lerp = CombinerLerp(kCombinerPrevious, kCombinerPrimary | kCombinerAlpha, kCombinerTexture);
    ApplyCombiners(cachedColor, cachedAlpha, lerp, 0x01050004u);
    EXPECT_TRUE(Sent(gl::COMBINE_RGB, gl::INTERPOLATE));
    // The lerp factor goes to source 2 with the alpha operand, and the other two arguments fill
    // sources 0 and 1 in order.
    EXPECT_TRUE(Sent(gl::SRC2_RGB, gl::PRIMARY_COLOR));
    EXPECT_TRUE(Sent(gl::OPERAND2_RGB, gl::SRC_ALPHA));
    EXPECT_TRUE(Sent(gl::SRC0_RGB, gl::PREVIOUS));
    EXPECT_TRUE(Sent(gl::SRC1_RGB, gl::TEXTURE));
}

TEST_F(Combiners, SameWordsTwiceSendNothing)
{
    ApplyCombiners(cachedColor, cachedAlpha, 0x02010103u, 0x01050004u);
    recorder.Clear();
    ApplyCombiners(cachedColor, cachedAlpha, 0x02010103u, 0x01050004u);
    // Both words match the caches, so nothing at all is recorded.
    EXPECT_TRUE(recorder.Calls().empty());
    // Only the alpha word changed: GL_TEXTURE_ENV_MODE is not sent again.
    ApplyCombiners(cachedColor, cachedAlpha, 0x02010103u, 0x01070004u);
    // The recorder was last cleared before the second call, so these checks see only what the
    // third call sent.
    EXPECT_FALSE(Sent(gl::TEXTURE_ENV_MODE, gl::COMBINE));
    EXPECT_TRUE(Sent(gl::SRC0_ALPHA, gl::PRIMARY_COLOR));
}

TEST_F(Combiners, StagesThatCannotRunGetNoCombiners)
{
    ParserTextureStage stages[3];
    // Three default stages are refused and two are accepted, and the resulting object counts two
    // stages.
    EXPECT_EQ(device->CreateTextureCombiners(3, stages, nullptr), nullptr);
    TextureCombiners* two = device->CreateTextureCombiners(2, stages, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->count, 2);
    device->DeleteTextureCombiners(two);
    // DeleteTextureCombiners nulls the caller's pointer.
    EXPECT_EQ(two, nullptr);
    stages[1].combColor =
        CombinerMultiplyAdd(kCombinerPrevious, kCombinerMultiplyAdd, kCombinerConstant, kCombinerTexture);
    // A multiply-add colour word in the second stage makes the pair unusable, while a lerp by
    // texture alpha in its place is accepted.
    EXPECT_EQ(device->CreateTextureCombiners(2, stages, nullptr), nullptr);
    stages[1].combColor = CombinerLerp(kCombinerPrevious, kCombinerTexture | kCombinerAlpha, kCombinerTexture);
    TextureCombiners* lerp = device->CreateTextureCombiners(2, stages, nullptr);
    EXPECT_NE(lerp, nullptr);
    device->DeleteTextureCombiners(lerp);
    // A negative stage count yields no object.
    EXPECT_EQ(device->CreateTextureCombiners(-1, stages, nullptr), nullptr);
}

TEST_F(Combiners, PassStagesApplyPerUnitAndAreSkippedWhileCached)
{
    ParserTextureStage stages[1];
    stages[0].combColor = 0x02010103u;
    stages[0].hasConstantColor = true;
    stages[0].constantColor = ShaderKit::VectorVal(0.25F, 0.5F, 0.75F, 1.0F);
    TextureCombiners* combiners = device->CreateTextureCombiners(1, stages, nullptr);
    ASSERT_NE(combiners, nullptr);
    // A texture on unit 1 lies beyond this one-stage pass and must be switched off when the pass
    // is set.
    device->SetTexture(1, 5, kTexDim2D);
    recorder.Clear();
    EnableTexEnvCaching();
    // With caching on, the first set sends the modulate combiner and the stage's constant colour
    // as GL_TEXTURE_ENV_COLOR.
    device->SetTextureCombiners(combiners, nullptr);
    EXPECT_TRUE(Sent(gl::COMBINE_RGB, gl::MODULATE));
    ASSERT_TRUE(recorder.Has("TexEnvfv", {gl::TEXTURE_ENV, gl::TEXTURE_ENV_COLOR}));
    EXPECT_EQ(recorder.Find("TexEnvfv")->data, (std::vector<float>{0.25F, 0.5F, 0.75F, 1.0F}));
    // Unit 1 is beyond the pass's stages.
    EXPECT_TRUE(recorder.Has("Disable", {gl::TEXTURE_2D}));
    // The active unit is returned to unit 0 by the last call.
    EXPECT_TRUE(recorder.Calls().back().name == "ActiveTexture" && recorder.Calls().back().args[0] == gl::TEXTURE0);
    recorder.Clear();
    device->SetTextureCombiners(combiners, nullptr);
    // Setting the same combiners again with caching on sends no environment state.
    EXPECT_FALSE(recorder.Has("TexEnvi"));
    EXPECT_FALSE(recorder.Has("TexEnvfv"));
    DisableTexEnvCaching();
    device->SetTextureCombiners(combiners, nullptr);
    // With caching off, the constant colour is sent again even though nothing changed.
    EXPECT_TRUE(recorder.Has("TexEnvfv"));
    device->DeleteTextureCombiners(combiners);
}
