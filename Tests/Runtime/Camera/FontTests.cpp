#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class FontTest : public RenderingTest
{
protected:
    Font& NewFont()
    {
        Font* font = Keep(static_cast<Font*>(Produce(ClassID(Font), 0, nullptr, kCreateObjectDefault)));
        font->Reset();
        return *font;
    }
    static CharacterInfo Glyph(int index, float width, int size = 0)
    {
        CharacterInfo glyph;
        glyph.index = index;
        glyph.width = width;
        glyph.size = size;
        glyph.uv = Rectf(width, 0, 1, 1);
        return glyph;
    }
};

void ExpectRect(const Rectf& actual, const Rectf& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}
} // namespace

TEST_F(FontTest, AGridFontFindsCellsByCharacterCodeAndScalesItsSpacing)
{
    Font& font = NewFont();
    font.m_AsciiStartOffset = 32;
    font.m_ConvertCase = Font::kConvertUpperCase;
    font.m_PerCharacterKerning = {{'I', 0.5F}, {'I', 0.9F}};
    font.m_Kerning = 2.0F;
    font.DidLoad(kDidLoadCreated);

    Rectf vert, uv;
    bool flipped = true;
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    ExpectRect(uv, Rectf(0.0625F, 0.8125F, 0.0625F, 0.0625F), "A: column 1, row 2");
    ExpectRect(vert, Rectf(0, 0, 1, -1), "grid glyph quad");
    EXPECT_FALSE(flipped);
    Rectf lower;
    font.GetCharacterRenderInfo('a', 0, 0, vert, lower, flipped);
    ExpectRect(lower, uv, "a is drawn as A");
    EXPECT_FLOAT_EQ(font.GetCharacterWidth('i'), 1.0F) << "the first factor of I counts";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth('B'), 2.0F);

    font.m_FontSize = 12;
    font.m_LineSpacing = 14;
    EXPECT_FLOAT_EQ(font.GetLineSpacing(24), 28.0F);
    EXPECT_FLOAT_EQ(font.GetLineSpacing(0), 14.0F);
    font.m_FontSize = 0;
    EXPECT_FLOAT_EQ(font.GetLineSpacing(24), 14.0F) << "no size of its own: nothing to scale by";

    // A grid without cells gives empty glyphs instead of dividing by zero.
    font.m_FontCountX = 0;
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    ExpectRect(uv, Rectf(0, 0, 0, 0), "no cells");
    EXPECT_FLOAT_EQ(font.GetGridTexelScale(), 1.0F);
}

TEST_F(FontTest, TheGridTexelScaleIsOneOverTheCellWidthInPixels)
{
    Font& font = NewFont();
    font.DidLoad(kDidLoadCreated);
    {
        LogCapture log;
        EXPECT_FLOAT_EQ(font.GetGridTexelScale(), 1.0F);
        EXPECT_TRUE(log.Contains("Unable to find texture for font"));
    }
    auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    texture->Reset();
    texture->InitTexture(200, 16, kTexFormatAlpha8, 0);
    font.SetTexture(texture);
    EXPECT_FLOAT_EQ(font.GetGridTexelScale(), 1.0F / 12.0F) << "200 / 16 cells, in whole pixels";
}

TEST_F(FontTest, ARectangleFontLooksGlyphsUpInItsTables)
{
    Font& font = NewFont();
    font.m_GridFont = false;
    font.m_FontSize = 12;
    font.m_Kerning = 0.5F;
    font.m_CharacterRects = {Glyph(0, 2), Glyph(1, 4), Glyph(2, 6), Glyph(3, 8), Glyph(4, 10), Glyph(-1, 12),
                             Glyph(300, 14), Glyph(300, 99)};
    font.DidLoad(kDidLoadCreated);
    EXPECT_EQ(font.m_CharacterRects[5].index, 5) << "-1 stands for the position";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(5), 6.0F);
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(300), 7.0F) << "the sorted table keeps the first of equal keys";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(301), 0.0F) << "not listed";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(200), 0.0F) << "an empty entry of the direct table";
    EXPECT_FLOAT_EQ(font.GetSpaceWidth(), 0.0F);

    Rectf vert, uv;
    bool flipped = false;
    LogCapture log;
    font.GetCharacterRenderInfo(2, 12, 0, vert, uv, flipped);
    EXPECT_EQ(log.Count(), 0u) << "the font's own size is size 0";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(2, 14), 3.0F);
    font.GetCharacterRenderInfo(2, 14, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(uv.x, 6.0F);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
}

TEST_F(FontTest, ADynamicFontIsReportedAndKeepsNoGlyphs)
{
    Font& font = NewFont();
    font.m_ConvertCase = Font::kDynamicFont;
    font.m_CharacterRects = {Glyph(0, 2)};
    LogCapture log;
    font.DidLoad(kDidLoadCreated);
    EXPECT_TRUE(log.Contains("Font does not contain font names!"));
    EXPECT_TRUE(log.Contains("Dynamic Font Rendering is not supported on this platform!"));
    ASSERT_EQ(font.m_FontNames.size(), 1u);
    EXPECT_EQ(font.m_FontNames[0], "Arial");
    EXPECT_TRUE(font.m_CharacterRects.empty());
    EXPECT_FALSE(font.CacheFontForText(nullptr, 0)) << "no texture to render into";
}
