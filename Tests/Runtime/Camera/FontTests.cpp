/*
 * Checks how a Font turns characters into texture rectangles and widths, both for grid fonts laid
 * out in fixed cells from an ASCII start offset and for rectangle fonts that list each glyph. Each
 * test makes a fresh Font through Produce and Reset and sets its public fields. It then calls
 * DidLoad before asking for widths, render rectangles or line spacing, and the tests show DidLoad
 * rewriting those fields: a -1 index becomes the entry's position, and a dynamic font drops its
 * glyphs. LogCapture records what a call logs, so warnings are checked by text and count. The last
 * test builds a small project with the DataBuilder, loads the written font back and draws two
 * glyphs through the immediate-mode device to check pixels.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
class FontTest : public RenderingTest
{
protected:
    Font& NewFont()
    {
        Font* font = Keep(static_cast<Font*>(Produce(ClassID(Font), 0, nullptr, kCreateObjectDefault)));
        // Reset puts the font into its default state before the test sets any fields.
        font->Reset();
        return *font;
    }
    static CharacterInfo Glyph(int index, float width, int size = 0)
    {
        CharacterInfo glyph;
        glyph.index = index;
        glyph.width = width;
        glyph.size = size;
        // uv.x repeats the width, so a render call shows by uv.x alone which table entry it used.
        glyph.uv = Rectf(width, 0, 1, 1);
        return glyph;
    }
};

// Compares each of the four rectangle members with a float tolerance and labels any failure with
// what.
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
    // Codes start at 32, so 'A' (65) is cell 33. With 16 cells a row, as the 0.0625 sizes show,
    // that is column 33 % 16 = 1 and row 33 / 16 = 2. That gives uv.x = 1 / 16 and uv.y = 1 - 3 /
    // 16 = 0.8125, with rows counted down from the top.
    font.m_AsciiStartOffset = 32;
    // Upper-case conversion makes 'a' and 'i' look up 'A' and 'I'.
    font.m_ConvertCase = Font::kConvertUpperCase;
    // 'I' has two factors, and GetCharacterWidth('i') = 0.5 x the kerning of 2 = 1.0, so only the
    // first is used. 'B' has no factor and gets the plain kerning of 2.0.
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

    // Spacing scales by the requested size over the font's own size: 14 x 24 / 12 = 28. A request
    // of size 0 gets the unscaled 14.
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
    // With no cells the texel scale also falls back to 1.
    EXPECT_FLOAT_EQ(font.GetGridTexelScale(), 1.0F);
}

TEST_F(FontTest, TheGridTexelScaleIsOneOverTheCellWidthInPixels)
{
    Font& font = NewFont();
    font.DidLoad(kDidLoadCreated);
    {
        // Without a texture the scale falls back to 1, and the font logs that it found none.
        LogCapture log;
        EXPECT_FLOAT_EQ(font.GetGridTexelScale(), 1.0F);
        EXPECT_TRUE(log.Contains("Unable to find texture for font"));
    }
    auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    texture->Reset();
    // A 200 by 16 alpha texture gives 200 / 16 = 12.5 pixels a cell. That is truncated to 12, so
    // the scale is 1 / 12.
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
    // Kerning 0.5 halves each width. The -1 entry in position 5 becomes code 5 with width 12 x 0.5
    // = 6. Code 300 appears twice, and the first entry, width 14, gives 7. Code 200 has no glyph.
    font.m_CharacterRects = {Glyph(0, 2),  Glyph(1, 4),   Glyph(2, 6),    Glyph(3, 8),
                             Glyph(4, 10), Glyph(-1, 12), Glyph(300, 14), Glyph(300, 99)};
    font.DidLoad(kDidLoadCreated);
    EXPECT_EQ(font.m_CharacterRects[5].index, 5) << "-1 stands for the position";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(5), 6.0F);
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(300), 7.0F) << "the sorted table keeps the first of equal keys";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(301), 0.0F) << "not listed";
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(200), 0.0F) << "an empty entry of the direct table";
    // Code 32 is not listed, so the space is 0 wide.
    EXPECT_FLOAT_EQ(font.GetSpaceWidth(), 0.0F);

    Rectf vert, uv;
    bool flipped = false;
    LogCapture log;
    font.GetCharacterRenderInfo(2, 12, 0, vert, uv, flipped);
    EXPECT_EQ(log.Count(), 0u) << "the font's own size is size 0";
    // Size 14 has no glyphs of its own, so width and render info fall back to the size-0 entry for
    // code 2. Its width 6 gives 3 after kerning and uv.x 6, and each of the two size-14 calls logs
    // the override warning once.
    EXPECT_FLOAT_EQ(font.GetCharacterWidth(2, 14), 3.0F);
    font.GetCharacterRenderInfo(2, 14, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(uv.x, 6.0F);
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
}

TEST_F(FontTest, ADynamicFontIsReportedAndKeepsNoGlyphs)
{
    Font& font = NewFont();
    // kDynamicFont is stored in m_ConvertCase. On load the font reports dynamic rendering as
    // unsupported, drops its listed glyph and, finding no names, fills in a single default name.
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

namespace
{
// A grid font over a generated atlas of the stroke font's characters, drawn in yellow with alpha blending.
nlohmann::json GridFontProject()
{
    // The project makes a texture from a generated 256 by 256 grid of 16 by 16 cells starting at
    // code 32. It adds a shader that multiplies the texture by a yellow constant and blends by
    // alpha, a material pairing the two, and a Font referring to both through the "@key" form.
    // pathID sets each object's id in the written file, and the font is loaded back by id 5.
    return nlohmann::json::parse(R"({
        "scenes": [ { "name": "Assets/Text.scene" } ],
        "images": { "Font.png": { "pattern": "fontGrid", "size": [256, 256], "grid": [16, 16], "start": 32 } },
        "sharedAssets": [
            { "key": "texture", "class": "Texture2D", "image": "Font.png", "mipMaps": false, "pathID": 2,
              "fields": { "m_Name": "Grid", "m_TextureSettings": { "m_FilterMode": 0 } } },
            { "key": "shader", "class": "Shader", "pathID": 3, "fields": { "m_Name": "Text", "m_Script":
              "Shader \"Test/Text\" { Properties { _MainTex (\"Font\", 2D) = \"white\" {} _Color (\"Text\", Color) = (1, 1, 0, 1) }\n SubShader { Pass { Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha SetTexture [_MainTex] { constantColor [_Color] combine constant, texture * constant } } } }" } },
            { "key": "material", "class": "Material", "pathID": 4, "fields": { "m_Name": "Text", "m_Shader": "@shader",
              "m_SavedProperties": { "m_TexEnvs": { "_MainTex": { "m_Texture": "@texture", "m_Scale": [1, 1], "m_Offset": [0, 0] } } } } },
            { "key": "font", "class": "Font", "pathID": 5, "fields": { "m_Name": "Grid", "m_AsciiStartOffset": 32,
              "m_LineSpacing": 1.1, "m_FontSize": 16, "m_DefaultMaterial": "@material", "m_Texture": "@texture" } }
        ]
    })");
}
} // namespace

TEST_F(FontTest, AGridFontTheDataBuilderWritesDrawsText)
{
    DataFolderScope data;
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    // Build turns the JSON into objects and WriteFiles writes them under the scoped data folder.
    // Each reports failure through its error text.
    ASSERT_TRUE(content.Build(GridFontProject(), error)) << error;
    ASSERT_TRUE(builder.WriteFiles(data.Folder())) << builder.GetError();
    Font* font = dynamic_cast<Font*>(data.Load("sharedassets0.assets", 5));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetDefaultMaterial(), nullptr);
    // 256 pixels over 16 cells is 16 pixels a cell, and spacing scales as 1.1 x 32 / 16 = 2.2.
    EXPECT_FLOAT_EQ(font->GetGridTexelScale(), 1.0F / 16) << "16 pixels a cell";
    EXPECT_FLOAT_EQ(font->GetLineSpacing(32), 2.2F);

    // "HI" over the whole view, one glyph a half: each glyph's quad runs from the pen down one unit.
    m_Device->SetViewport(0, 0, kSize, kSize);
    // The blue clear keeps the yellow text far from the background in every channel the checks
    // read.
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    Matrix4x4f projection;
    // The orthographic view runs from x 0 to 2 and y -1 to 0, so two one-unit glyph quads fill the
    // width and one fills the height.
    projection.SetOrtho(0, 2, -1, 0, -1, 1);
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(Matrix4x4f::identity);
    m_Device->SetWorldMatrix(Matrix4x4f::identity);
    font->GetDefaultMaterial()->SetPass(0);
    float pen = 0.0F;
    for (char character : std::string("HI"))
    {
        Rectf vert, uv;
        bool flipped = true;
        font->GetCharacterRenderInfo(character, 0, 0, vert, uv, flipped);
        EXPECT_FALSE(flipped);
        m_Device->ImmediateBegin(kPrimitiveQuads);
        // Corners are in texture order. With vert.y 0 and height -1, the 1 - corner term puts the
        // corner sampling uv.y at y = -1 and the corner sampling the cell's top at y = 0, which
        // keeps the glyph upright.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& corner : corners)
        {
            m_Device->ImmediateTexCoordAll(uv.x + corner[0] * uv.width, uv.y + corner[1] * uv.height);
            m_Device->ImmediateVertex(pen + vert.x + corner[0] * vert.width, vert.y + vert.height * (1 - corner[1]), 0);
        }
        m_Device->ImmediateEnd();
        pen += font->GetCharacterWidth(character);
    }

    auto isText = [this](int x, int y)
    {
        const std::vector<int> pixel = Pixel(x, y);
        // Text reads as yellow (high red and green, low blue), and background as the blue clear
        // colour.
        return pixel[0] > 180 && pixel[1] > 180 && pixel[2] < 80;
    };
    auto isBackground = [this](int x, int y)
    {
        const std::vector<int> pixel = Pixel(x, y);
        return pixel[0] < 60 && pixel[1] < 60 && pixel[2] > 180;
    };
    // H (left half): the bar 0.42 of a cell below its top, empty between its strokes above the bar and
    // outside them; strokes at 0.3 and 0.7 of the cell's width.
    EXPECT_TRUE(isText(16, 37)) << "the bar of H";
    EXPECT_TRUE(isBackground(16, 54)) << "between the strokes of H";
    EXPECT_TRUE(isBackground(3, 20)) << "left of H";
    // The stroke sits at 0.3 of the 32-pixel cell, near column 10, so any text pixel in columns 6
    // to 13 counts.
    bool leftStroke = false;
    for (int x = 6; x <= 13; ++x)
        leftStroke = leftStroke || isText(x, 20);
    EXPECT_TRUE(leftStroke) << "the left stroke of H";
    // I (right half): its stem in the middle, nothing beside it half-way up.
    EXPECT_TRUE(isText(48, 30)) << "the stem of I";
    EXPECT_TRUE(isBackground(40, 30)) << "beside the stem of I";
    EXPECT_TRUE(isBackground(48, 2)) << "below the base line, under I";
}
