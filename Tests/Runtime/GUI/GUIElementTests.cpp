/*
 * Tests GUI texture geometry and drawing, GUIElement bookkeeping and GUIText's font and material
 * choice, some by reading pixels of a rendered frame. SetUp sizes the screen and viewport to the
 * kSize square and clears it to black. SetGUIMatrices then gives drawing a y-down orthographic
 * projection, and GUIPixel reads pixels in that same y-down space. TearDown flushes the text mesh
 * cache before the rendering fixture is torn down.
 */
#include <gtest/gtest.h>

#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/Camera/RenderLayers/GUIText.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/GUI/GUITestFont.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

namespace
{
class GUIElementTest : public RenderingTest
{
protected:
    void SetUp() override
    {
        RenderingTest::SetUp();
        GetScreenManager().SetSize(kSize, kSize);
        m_Device->SetViewport(0, 0, kSize, kSize);
        // Cleared to opaque black, so the pixels outside anything drawn read {0, 0, 0}.
        m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1, 0);
    }
    void TearDown() override
    {
        // Text drawn by the tests leaves generators in the cache; they are dropped before the
        // fixture's objects go.
        TextMeshGenerator2::Flush();
        RenderingTest::TearDown();
    }
    // A GUI projection over the 64 x 64 frame: origin top left, y down.
    void SetGUIMatrices()
    {
        Matrix4x4f projection;
        // Top is kSize and bottom is 0 in the ortho call, so y grows downwards and (0, 0) is the
        // top left.
        projection.SetOrtho(0, kSize, kSize, 0, -1, 100);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
    }
    // The pixel at GUI coordinates (y down).
    std::vector<int> GUIPixel(int x, int y) { return Pixel(x, kSize - 1 - y); }
    Material* BuiltinMaterial(const char* shaderName)
    {
        return MakeMaterial(*MakeShader(FindBuiltinShaderText(shaderName)));
    }
    Texture2D* MakeSizedTexture(int width, int height)
    {
        // The texture is handed to Keep and Reset before its size is set and it is uploaded.
        auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
        texture->Reset();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0);
        texture->UploadTexture(false);
        return texture;
    }
};
} // namespace

TEST_F(GUIElementTest, PlainTexturesTakeTwoTrianglesAndBordersSliceThemIntoEighteen)
{
    // A 4 x 4 grid of vertices and 18 triangles of 3 indices each is the most a bordered texture
    // needs.
    GUITextureVertex vertices[16];
    uint16_t indices[54];
    const ColorRGBA32 white(255, 255, 255, 255);
    EXPECT_EQ(
        MakeGUITextureGeometry(Rectf(0, 0, 10, 10), 64, 64, Rectf(0, 0, 1, 1), 0, 0, 0, 0, white, vertices, indices),
        2);
    // The first vertex sits at the rectangle's bottom (y = 10 for height 10), since y grows
    // downwards.
    EXPECT_EQ(vertices[0].y, 10.0F) << "vertex 0 is the bottom left corner, y down";
    EXPECT_EQ(vertices[3].u, 1.0F);
    struct Case
    {
        Rectf screen, source;
    };
    const Case kCases[] = {{Rectf(0, 0, 100, 40), Rectf(0, 0, 1, 1)},
                           {Rectf(3, 5, 300, 40), Rectf(0.25F, 0, 0.5F, 1)},
                           {Rectf(0, 0, 12, 12), Rectf(0.5F, 0.5F, 0.25F, 0.25F)}};
    for (const Case& c : kCases)
    {
        // A left border of 10 slices each rectangle into a 3 x 3 grid, 9 cells of two triangles.
        // For the second case, vertex 1 lies at u = 0.25 + 10 / 64 = 0.40625 and x = floor(3 +
        // 0.5) + 10 = 13.
        ASSERT_EQ(MakeGUITextureGeometry(c.screen, 64, 32, c.source, 10, 0, 0, 0, white, vertices, indices), 18);
        EXPECT_FLOAT_EQ(vertices[1].u, c.source.x + 10.0F / 64.0F) << "the inner edge is 10 texels in";
        EXPECT_FLOAT_EQ(vertices[1].x, std::floor(c.screen.x + 0.5F) + 10.0F);
        // Indices 0 to 5 are the first cell's two triangles, so index 6 opens the second cell.
        EXPECT_EQ(indices[6], 1) << "the second cell starts at vertex 1";
    }
    EXPECT_EQ(MakeGUITextureGeometry(Rectf(0, 0, 8, 8), 0, 0, Rectf(0, 0, 1, 1), 2, 2, 2, 2, white, vertices, indices),
              18)
        << "a texture without pixels gives borders no texture share instead of dividing by zero";
    // With a 0 x 0 texture, the inner edge's u stays at the source's left edge, 0.
    EXPECT_FLOAT_EQ(vertices[5].u, 0.0F);
}

TEST_F(GUIElementTest, ANullTextureIsReportedAndNothingIsDrawn)
{
    LogCapture log;
    // Passing a null texture returns a triangle count of 0 and logs an error.
    EXPECT_EQ(DrawGUITexture(Rectf(0, 0, 8, 8), nullptr, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), nullptr), 0);
    EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
}

TEST_F(GUIElementTest, PaddedTexturesDrawOnlyTheirOwnPixels)
{
    Texture2D* texture = MakeSizedTexture(100, 50);
    Material* material = BuiltinMaterial("Internal-GUITexture.shader");
    ApplyGUITexture(*material, *texture);
    const int mainTex = ShaderPropertyName::Init("_MainTex");
    const ShaderKit::TexEnv* env = material->GetProperties().GetTexEnv(mainTex);
    ASSERT_NE(env, nullptr);
    ShaderKit::TexEnvSetup setup;
    env->PrepareForDevice(mainTex, &material->GetProperties(), setup);
    // A 100 x 50 texture is sampled through scales of 100 / 128 and 50 / 64. These are its size
    // over the powers of two that hold it, so only its own pixels are drawn.
    EXPECT_FLOAT_EQ(setup.scaleOffset[0], 100.0F / 128.0F);
    EXPECT_FLOAT_EQ(setup.scaleOffset[1], 50.0F / 64.0F);
}

TEST_F(GUIElementTest, DrawnTexturesCoverTheirRectangleTintedByTheColour)
{
    SetGUIMatrices();
    Texture2D* red = MakeSizedTexture(4, 4);
    uint8_t* pixels = red->GetRawImageData();
    for (int i = 0; i < 16; ++i)
    {
        // Every pixel is set to opaque pure red: R 255, G 0, B 0, A 255.
        pixels[4 * i] = 255;
        pixels[4 * i + 1] = pixels[4 * i + 2] = 0;
        pixels[4 * i + 3] = 255;
    }
    red->UploadTexture(true);
    Material* material = BuiltinMaterial("Internal-GUITexture.shader");
    const ColorRGBA32 grey(128, 128, 128, 255);
    ColorRGBA32 copy = grey;
    // The rectangle covers x 16 to 48 and y 8 to 24 in GUI space, so (20, 10) is inside it, while
    // (20, 30) and (10, 10) are not.
    EXPECT_EQ(DrawGUITexture(Rectf(16, 8, 32, 16), red, 0, 0, 0, 0, copy, material), 2);
    EXPECT_EQ(copy, grey) << "the caller's colour is left as it was";
    const std::vector<int> inside = GUIPixel(20, 10);
    // A tint of 128 is expected to leave the red at full strength and the green near zero.
    EXPECT_GE(inside[0], 250) << "mid-grey shows the texture as it is";
    EXPECT_LE(inside[1], 5);
    EXPECT_EQ(GUIPixel(20, 30), (std::vector<int>{0, 0, 0})) << "below the rectangle";
    EXPECT_EQ(GUIPixel(10, 10), (std::vector<int>{0, 0, 0})) << "left of it";
}

TEST_F(GUIElementTest, ElementsAreListedWhileEnabledAndPlacedByTheirTransform)
{
    const int before = GUIElement::GetElementCount();
    GameObject& holder = NewObject("Picture", {"GUITexture"}, Vector3f(0.5F, 0.25F, 0));
    GUITexture& picture = Get<GUITexture>(holder);
    EXPECT_EQ(GUIElement::GetElementCount(), before + 1);
    Get<Transform>(holder).SetLocalScale(Vector3f(0.5F, 0.25F, 1));
    picture.m_PixelInset = Rectf(2, 0, 4, 0);
    // Position (0.5, 0.25) and scale (0.5, 0.25) on 64 x 64 give a 32 x 16 rectangle centred at x
    // 32 and 16 up from the bottom. The inset adds 4 to the width and moves it 2 right, giving x
    // 18 and width 36. Its bottom, 8 from the bottom edge, puts its top at 64 - 8 - 16 = 40.
    EXPECT_EQ(picture.GetScreenRect(64, 64), Rectf(18, 40, 36, 16));
    // Disabling takes the element off the list and enabling puts it back, so the count follows the
    // enabled state.
    picture.SetEnabled(false);
    EXPECT_EQ(GUIElement::GetElementCount(), before);
    picture.SetEnabled(true);
    EXPECT_EQ(GUIElement::GetElementCount(), before + 1);

    picture.m_Color = ColorRGBAf(1, 0, 0, 1);
    picture.m_LeftBorder = 3;
    // Reset sets the colour back to half-grey with half alpha and zeroes the borders and the
    // inset.
    picture.Reset();
    EXPECT_EQ(picture.GetColor(), ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F));
    EXPECT_EQ(picture.m_LeftBorder, 0);
    EXPECT_EQ(picture.m_PixelInset, Rectf(0, 0, 0, 0));
    // RectContains is half-open: the minimum edges count as inside, the maximum edges do not.
    EXPECT_TRUE(RectContains(Rectf(0, 0, 10, 10), 0, 0)) << "the minimum edges are inside";
    EXPECT_FALSE(RectContains(Rectf(0, 0, 10, 10), 10, 5)) << "the maximum edges are outside";
}

TEST_F(GUIElementTest, TextFallsBackOnTheFontsMaterialAndKeepsItsTextOnReset)
{
    Material* fontMaterial = BuiltinMaterial("Font.shader");
    Font* font = Keep(MakeGUITestFont(MakeTexture(255, 255, 255)));
    font->SetDefaultMaterial(fontMaterial);
    GameObject& holder = NewObject("Label", {"GUIText"});
    GUIText& text = Get<GUIText>(holder);
    text.m_Font = font;
    Font* usedFont = nullptr;
    Material* usedMaterial = nullptr;
    // The font and the material are returned through the two reference arguments.
    text.GetFontAndMaterial(usedFont, usedMaterial);
    EXPECT_EQ(usedFont, font);
    EXPECT_EQ(usedMaterial, fontMaterial) << "no material of its own: the font's";

    text.SetText("kept");
    text.m_FontSize = 12;
    text.m_Anchor = 4;
    text.m_TabSize = 9;
    // Reset keeps the text, font size and font, but sets the anchor back to 0 and the tab size to
    // 4.
    text.Reset();
    EXPECT_EQ(text.GetText(), "kept");
    EXPECT_EQ(text.m_FontSize, 12);
    EXPECT_EQ(text.m_Font.Get(), font);
    EXPECT_EQ(text.m_Anchor, 0);
    EXPECT_FLOAT_EQ(text.m_TabSize, 4.0F);
}

TEST_F(GUIElementTest, ScreenTextDrawsWithItsAnchorPointAtItsPosition)
{
    Material* fontMaterial = BuiltinMaterial("Font.shader");
    Texture2D* white = MakeTexture(255, 255, 255);
    fontMaterial->SetTexture(ShaderPropertyName::Init("_MainTex"), white);
    Font* font = Keep(MakeGUITestFont(white));
    font->SetDefaultMaterial(fontMaterial);
    GameObject& holder = NewObject("Label", {"GUIText"}, Vector3f(0.5F, 0.5F, 0));
    GUIText& text = Get<GUIText>(holder);
    text.m_Font = font;
    // With the position at (0.5, 0.5) of 64, the anchor point is at (32, 32). Two advances of 10
    // give a 20-wide block, and one line gives 14, so the top left is at (32 - 10, 32 - 7).
    text.m_Anchor = 4; // middle centre: the block is 20 x 14, its top left at (22, 25)
    text.SetText("ab");
    SetGUIMatrices();
    text.RenderGUIElement(kSize, kSize);
    // Glyph a spans x 22 to 30 and b spans 32 to 40, so x 31 falls in the 2-pixel gap between
    // them.
    EXPECT_EQ(GUIPixel(25, 28), (std::vector<int>{255, 255, 255})) << "inside a";
    EXPECT_EQ(GUIPixel(35, 30), (std::vector<int>{255, 255, 255})) << "inside b";
    EXPECT_EQ(GUIPixel(31, 28), (std::vector<int>{0, 0, 0})) << "between the glyphs";
    EXPECT_EQ(GUIPixel(25, 40), (std::vector<int>{0, 0, 0})) << "below the line";
}
