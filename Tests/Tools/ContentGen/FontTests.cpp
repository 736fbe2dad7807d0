/*
 * Tests the bitmap font generator. ToText's description is read back the way the sprite text
 * reader reads it, and the glyph table it came from must come out again: UVs, offsets, advances
 * and kerning. The glyphs drawn into the texture must hold ink where they should and have their
 * digits sitting on the base line. Recipes with a bad field must be refused with a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/BitmapFontGenerator.h"

namespace
{
// Reads a font description the way the sprite text's font reader does: records found by keyword, tokens split at
// spaces and equal signs (the chars and kernings records at equal signs only), each key searched after the
// previous one, UVs from the texel rectangle with v upward, kerning stored under the first character in the
// glyph of the second.
struct ReadGlyph
{
    int id = 0;
    // Left, bottom, width and height as fractions of the texture, with v measured up from the
    // texture's bottom.
    float uv[4] = {};
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    // Kerning amounts keyed by the character that comes before this glyph.
    std::map<int, float> kernings;
};
struct ReadFont
{
    std::string face;
    // kerningCount is the count the kernings record states, not the number of pairs read.
    int pixelSize = 0, lineHeight = 0, baseLine = 0, texWidth = 0, texHeight = 0, kerningCount = 0;
    std::map<int, ReadGlyph> glyphs;
};

// Each separator ends a token, so two separators in a row give an empty token, and a token always
// follows the last separator: "a  b" split at spaces gives "a", "", "b".
std::vector<std::string> Split(const std::string& line, const char* separators)
{
    std::vector<std::string> tokens;
    std::string token;
    for (char c : line)
        if (std::string(separators).find(c) != std::string::npos)
        {
            tokens.push_back(token);
            token.clear();
        }
        else
            token += c;
    tokens.push_back(token);
    return tokens;
}

// The value after the first token equal to key at or after position; position moves past it.
std::string Value(const std::vector<std::string>& tokens, const std::string& key, size_t& position)
{
    // The bound i + 1 skips a key that is the last token, since no value follows it.
    for (size_t i = position; i + 1 < tokens.size(); ++i)
        if (tokens[i] == key)
        {
            position = i + 1;
            return tokens[i + 1];
        }
    ADD_FAILURE() << "key " << key << " missing";
    // After a missing key, keys searched later from this position fail too; "0" keeps stoi and
    // stof from throwing.
    position = tokens.size();
    return "0";
}

size_t FindRecord(const std::vector<std::string>& lines, const std::string& keyword, size_t from)
{
    // A record is a line starting with the keyword, so "char" also finds "chars"; the glyph loop
    // skips that line.
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(keyword, 0) == 0)
            return i;
    // lines.size() means not found; lines.at then throws for a required record.
    return lines.size();
}

ReadFont ReadLikeSpriteText(const std::string& text)
{
    ReadFont font;
    const std::vector<std::string> lines = Split(text, "\n");
    size_t line = FindRecord(lines, "info", 0);
    std::vector<std::string> tokens = Split(lines.at(line), " =");
    size_t at = 0;
    font.face = Value(tokens, "face", at);
    // The face is written in quotes, which are cut off here; a face with a space in it would be
    // split into two tokens.
    font.face = font.face.substr(1, font.face.size() - 2);
    // The size is read as a magnitude, so a negative size in the file reads as positive.
    font.pixelSize = std::abs(std::stoi(Value(tokens, "size", at)));
    line = FindRecord(lines, "common", line + 1);
    tokens = Split(lines.at(line), " =");
    at = 0;
    font.lineHeight = std::stoi(Value(tokens, "lineHeight", at));
    font.baseLine = std::stoi(Value(tokens, "base", at));
    font.texWidth = std::stoi(Value(tokens, "scaleW", at));
    font.texHeight = std::stoi(Value(tokens, "scaleH", at));
    EXPECT_LT(std::stoi(Value(tokens, "pages", at)), 2);
    line = FindRecord(lines, "chars", line + 1);
    // "chars count=95" split at "=" gives "chars count" and "95", so the second token is the
    // count.
    const size_t count = std::stoul(Split(lines.at(line), "=").at(1));
    for (size_t taken = 0; ++line < lines.size() && taken <= count;)
    {
        if (lines[line].rfind("char", 0) != 0 || lines[line].rfind("chars", 0) == 0)
            continue;
        tokens = Split(lines[line], " =");
        at = 0;
        ReadGlyph glyph;
        glyph.id = std::stoi(Value(tokens, "id", at));
        float x = std::stof(Value(tokens, "x", at)), y = std::stof(Value(tokens, "y", at));
        float width = std::stof(Value(tokens, "width", at)), height = std::stof(Value(tokens, "height", at));
        glyph.xOffset = std::stof(Value(tokens, "xoffset", at));
        // The file measures yoffset downward; the read glyph keeps it upward.
        glyph.yOffset = -std::stof(Value(tokens, "yoffset", at));
        glyph.xAdvance = static_cast<float>(std::stoi(Value(tokens, "xadvance", at)));
        const float w = static_cast<float>(font.texWidth), h = static_cast<float>(font.texHeight);
        glyph.uv[0] = x / w;
        // For texture height 256, y 10 and height 20: 1 - 10/256 - 20/256 = 226/256, the glyph's
        // bottom edge seen from the texture's bottom.
        glyph.uv[1] = 1 - y / h - height / h;
        glyph.uv[2] = width / w;
        glyph.uv[3] = height / h;
        font.glyphs[glyph.id] = glyph;
        ++taken;
    }
    // Kernings are optional and searched from the start of the file; without the record the glyphs
    // keep no kerning.
    line = FindRecord(lines, "kernings", 0);
    if (line < lines.size())
    {
        font.kerningCount = std::stoi(Split(lines[line], "=").at(1));
        int taken = 0;
        for (++line; line < lines.size() && taken < font.kerningCount; ++line)
        {
            if (lines[line].rfind("kerning", 0) != 0)
                continue;
            tokens = Split(lines[line], " =");
            at = 0;
            int first = std::stoi(Value(tokens, "first", at)), second = std::stoi(Value(tokens, "second", at));
            // The pair "AV" is stored as glyphs['V'].kernings['A'].
            font.glyphs[second].kernings[first] = static_cast<float>(std::stoi(Value(tokens, "amount", at)));
            ++taken;
        }
    }
    return font;
}

BitmapFont Generate(const std::string& recipe)
{
    BitmapFont font;
    std::string error;
    // A refused recipe adds a failure with the generator's message and returns the font as it was
    // left.
    EXPECT_TRUE(GenerateBitmapFont(nlohmann::json::parse(recipe), font, error)) << error;
    return font;
}
} // namespace

TEST(BitmapFont, TheWrittenDescriptionReadsBackIntoTheGlyphTableItCameFrom)
{
    for (int size : {24, 48})
    {
        // Kerning pairs are two-character strings, the first character then the one it sits
        // before.
        BitmapFont font =
            Generate(R"({"face": "UI", "size": )" + std::to_string(size) + R"(, "kerning": {"AV": -0.6, "To": -0.6}})");
        ReadFont read = ReadLikeSpriteText(font.ToText());
        EXPECT_EQ(read.face, "UI");
        EXPECT_EQ(read.pixelSize, size);
        EXPECT_EQ(read.lineHeight, size);
        EXPECT_EQ(read.baseLine, font.base);
        EXPECT_EQ(read.texWidth, font.texture.GetWidth());
        EXPECT_EQ(read.texHeight, font.texture.GetHeight());
        ASSERT_EQ(read.glyphs.size(), 95u);
        for (const BitmapFont::Glyph& glyph : font.glyphs)
        {
            // operator[] makes an empty glyph for an id the read lacks, so a missing glyph fails
            // the comparisons below rather than throwing.
            const ReadGlyph& got = read.glyphs[glyph.id];
            EXPECT_FLOAT_EQ(got.uv[0], static_cast<float>(glyph.x) / font.texture.GetWidth()) << glyph.id;
            EXPECT_FLOAT_EQ(got.uv[1], 1 - static_cast<float>(glyph.y + glyph.height) / font.texture.GetHeight())
                << glyph.id;
            EXPECT_FLOAT_EQ(got.uv[2], static_cast<float>(glyph.width) / font.texture.GetWidth()) << glyph.id;
            EXPECT_FLOAT_EQ(got.xOffset, glyph.xOffset);
            EXPECT_FLOAT_EQ(got.yOffset, -glyph.yOffset);
            EXPECT_FLOAT_EQ(got.xAdvance, glyph.xAdvance);
            // Rectangles inside the texture; the glyph's ink lies inside its rectangle.
            EXPECT_GE(got.uv[0], 0);
            EXPECT_GE(got.uv[1], 0);
            EXPECT_LE(got.uv[0] + got.uv[2], 1);
            // The rectangle must also end inside the texture on both axes.
            EXPECT_LE(got.uv[1] + got.uv[3], 1);
        }
        EXPECT_EQ(read.kerningCount, 2);
        // The amount is read as a whole number; only its sign is checked.
        EXPECT_LT(read.glyphs['V'].kernings.at('A'), 0);
        EXPECT_LT(read.glyphs['o'].kernings.at('T'), 0);
        // 'A' comes only first in a pair, so nothing is kerned under it.
        EXPECT_TRUE(read.glyphs['A'].kernings.empty());
    }
}

TEST(BitmapFont, GlyphsHoldTheirInkAndSitOnTheBaseLine)
{
    // Twelve characters: the space, the plus sign and the ten digits.
    BitmapFont font = Generate(R"({"face": "Score", "size": 48, "characters": " +0123456789"})");
    ASSERT_EQ(font.glyphs.size(), 12u);
    for (const BitmapFont::Glyph& glyph : font.glyphs)
    {
        int ink = 0;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                ink += font.texture.Pixel(glyph.x + x, glyph.y + y)[3] > 0;
        // Every glyph but the space has some ink.
        EXPECT_EQ(ink > 0, glyph.id != ' ') << glyph.id;
        if (glyph.id >= '0' && glyph.id <= '9')
        {
            // Digits: the same advance, tops near the cap height and bottoms on the base line.
            EXPECT_EQ(glyph.xAdvance, font.glyphs.back().xAdvance);
            // Bottoms within 2 of base + 3: with a base of 40, bottoms from 41 to 45 pass.
            EXPECT_NEAR(glyph.yOffset + glyph.height, font.base + 3, 2) << glyph.id;
            // Tops near 0.6 of the 48-pixel size above the base line, less 3: base - 31.8, within
            // 2.
            EXPECT_NEAR(glyph.yOffset, font.base - 0.6 * 48 - 3, 2) << glyph.id;
        }
    }
}

TEST(BitmapFont, BadRecipesAreRefused)
{
    // Each recipe has one field a good recipe would not have: a face with a space, size 4, a tab
    // character, no characters, weight 0, or a three-character kerning key.
    const char* const recipes[] = {
        R"({"face": "Has space", "size": 24})",
        R"({"face": "A", "size": 4})",
        R"({"face": "A", "size": 24, "characters": "\t"})",
        R"({"face": "A", "size": 24, "characters": ""})",
        R"({"face": "A", "size": 24, "weight": 0})",
        R"({"face": "A", "size": 24, "kerning": {"ABC": 1}})",
    };
    for (const char* recipe : recipes)
    {
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(GenerateBitmapFont(nlohmann::json::parse(recipe), font, error)) << recipe;
        // A refusal always comes with a message.
        EXPECT_FALSE(error.empty());
    }
}
