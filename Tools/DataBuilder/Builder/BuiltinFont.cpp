/*
 * Builds the stored fields of the built-in font's texture, material and font from one bitmap font,
 * generated on first use and cached for the process. Each Make function calls Generate, so the
 * three resources describe the same glyph picture, and they refer to each other through the shared
 * name.
 */
#include "Tools/DataBuilder/Builder/BuiltinFont.h"

#include <nlohmann/json.hpp>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Tools/ContentGen/Generators/BitmapFontGenerator.h"
#include "Tools/DataBuilder/Builder/TextureBuilder.h"

const char* const kBuiltinFontName = "Arial.ttf";

namespace
{
// Pixels per line of the default font: the size GUI labels and screen texts are drawn at.
const int kFontSize = 16;

// Smallest power of two not below value, e.g. 100 gives 128 and 128 stays 128; zero or a negative
// value gives 1.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// The font, its glyph picture grown to power-of-two sides so that texel and texture coordinates agree.
bool Generate(BitmapFont& font, std::string& error)
{
    // The cache is filled only by a successful generation: a failure leaves made false, so a later
    // call tries again. Every call hands out a copy of the cache.
    static BitmapFont cached;
    static bool made = false;
    if (!made)
    {
        if (!GenerateBitmapFont({{"face", "Arial"}, {"size", kFontSize}, {"weight", 0.8}, {"padding", 1}}, cached,
                                error))
            return error = "built-in font: " + error, false;
        // A 200 by 90 picture grows to 256 by 128 with the glyphs kept at the origin, so glyph
        // positions in pixels stay valid and only the divisors used for texture coordinates
        // change.
        RgbaImage padded(NextPowerOfTwo(cached.texture.GetWidth()), NextPowerOfTwo(cached.texture.GetHeight()));
        padded.CopyFrom(cached.texture, 0, 0);
        cached.texture = padded;
        made = true;
    }
    font = cached;
    return true;
}
} // namespace

bool MakeBuiltinFontTextureFields(nlohmann::json& fields, std::string& error)
{
    BitmapFont font;
    if (!Generate(font, error))
        return false;
    // Rows go bottom first, each width times 4 bytes, as the RGBA32 image reference below expects.
    std::vector<uint8_t> rows = font.texture.BottomUpPixels();
    const ImageReference image(font.texture.GetWidth(), font.texture.GetHeight(), font.texture.GetWidth() * 4,
                               kTexFormatRGBA32, rows.data());
    if (!MakeTexture2DFields(image, kTexFormatRGBA32, false, fields, error))
        return error = "built-in font texture: " + error, false;
    return true;
}

void MakeBuiltinFontMaterialFields(nlohmann::json& fields)
{
    const std::string texture = std::string("@builtin:Texture2D:") + kBuiltinFontName;
    fields["m_Shader"] = "@builtin:Shader:Font.shader";
    fields["m_SavedProperties"] = {
        {"m_TexEnvs", {{"_MainTex", {{"m_Texture", texture}, {"m_Scale", {1, 1}}, {"m_Offset", {0, 0}}}}}},
        {"m_Colors", {{"_Color", {1, 1, 1, 1}}}}};
}

// Glyph rectangles in the font's convention: texture coordinates from the bottom left, vertex rectangles from
// the pen on the line's top with y up (so heights are negative).
bool MakeBuiltinFontFields(nlohmann::json& fields, std::string& error)
{
    BitmapFont font;
    if (!Generate(font, error))
        return false;
    const float width = static_cast<float>(font.texture.GetWidth());
    const float height = static_cast<float>(font.texture.GetHeight());
    nlohmann::json glyphs = nlohmann::json::array();
    // Glyph y counts from the picture's top, so v flips it: with height 128, y 10 and glyph height
    // 16, v is (128 - 10 - 16) / 128, about 0.797.
    for (const BitmapFont::Glyph& glyph : font.glyphs)
        glyphs.push_back({{"index", glyph.id},
                          {"uv",
                           {glyph.x / width, (height - glyph.y - glyph.height) / height, glyph.width / width,
                            glyph.height / height}},
                          {"vert", {glyph.xOffset, -glyph.yOffset, glyph.width, -glyph.height}},
                          {"width", glyph.xAdvance}});
    fields["m_AsciiStartOffset"] = 0;
    fields["m_Kerning"] = 1.0;
    fields["m_LineSpacing"] = font.lineHeight;
    fields["m_FontSize"] = font.size;
    fields["m_GridFont"] = false;
    fields["m_CharacterRects"] = glyphs;
    fields["m_Texture"] = std::string("@builtin:Texture2D:") + kBuiltinFontName;
    fields["m_DefaultMaterial"] = std::string("@builtin:Material:") + kBuiltinFontName;
    fields["m_FontNames"] = {"Arial"};
    return true;
}
