/*
 * Tests the shader scanner on its own: the tokens and values it yields, how keywords switch the
 * vocabulary for the words after them, line counting with #line, #warning and #error reports,
 * unterminated input and allocation failure. Scan renders the token stream as text so each case
 * compares one string, and the scanner reports problems into the ShaderErrors it was built with
 * and ends the stream at kind 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "External/shaderkit/Library/ShaderScanner.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Utilities/Format.h"
#include "ShaderParser.hpp"

namespace
{
// The tokens of a text, space-separated: the grammar's token name, with ":value" for valued tokens.
std::string Scan(const std::string& text, ShaderErrors& errors)
{
    ShaderScanner scanner(errors);
    EXPECT_TRUE(scanner.Start(text.data(), text.size()));
    std::string tokens;
    ShaderTokenValue value{};
    for (int kind = scanner.Next(value); kind != 0; kind = scanner.Next(value))
    {
        tokens += tokens.empty() ? "" : " ";
        // Kinds below 256 are single characters, printed quoted; larger kinds are grammar tokens
        // named by ShaderTokenName.
        tokens += kind < 256 ? Format("'%c'", kind) : std::string(ShaderTokenName(kind));
        if (kind == TK_NUMBER)
            tokens += Format(":%g", value.number);
        else if (kind == TK_STRING || kind == TK_IDENTIFIER || kind == TK_NAMEREF)
            tokens += ":" + *value.text;
        else if (kind >= TK_COMPARE && kind <= TK_COLORMATERIALMODE)
            tokens += Format(":%d", value.integer);
    }
    return tokens;
}

std::string Scan(const std::string& text)
{
    ShaderErrors errors;
    std::string tokens = Scan(text, errors);
    // Cases that use this overload must scan without any error or warning.
    EXPECT_TRUE(errors.IsEmpty()) << text;
    return tokens;
}

// The line the scanner is on after reading every token.
int LineAfter(const std::string& text)
{
    ShaderErrors errors;
    ShaderScanner scanner(errors);
    scanner.Start(text.data(), text.size());
    ShaderTokenValue value{};
    // Draining every token lets the count include trailing newlines and directives.
    while (scanner.Next(value) != 0)
    {
    }
    return scanner.GetLine();
}
} // namespace

TEST(ShaderScanner, KeywordsSwitchVocabularies)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    };
    // A keyword changes how following words are read: "ColorMask Off" is an identifier since Off
    // is no mask, and in "ZTest GEqual True" the special reading ends after the comparison, so
    // True is ON again. After SetTexture or Fog it lasts until the matching '}', after which
    // "Lighting" and "Mode" read normally. In a combiner, space-separated "Previous alpha" is one
    // source, while a tab leaves "alpha" an identifier.
    const Case kCases[] = {
        {"ColorMask RGB", "COLORMASK MASK:14"},
        {"ColorMask A", "COLORMASK MASK:1"},
        {"ColorMask 0", "COLORMASK MASK:0"},
        {"ColorMask rgba", "COLORMASK MASK:15"},
        {"ColorMask Off", "COLORMASK IDENTIFIER:Off"},
        {"ZTest True", "ZTEST COMPARE:4"},
        {"ZTest False ZTest Off", "ZTEST OFF ZTEST OFF"},
        {"ZTest GEqual True", "ZTEST COMPARE:7 ON"},
        {"AlphaTest Greater [_Cutoff]", "ALPHATEST COMPARE:5 NAMEREF:_Cutoff"},
        {"Cull Front Cull Back", "CULL CULLFACE:1 CULL CULLFACE:2"},
        {"Blend One OneMinusSrcAlpha", "BLEND BLENDFACTOR:1 BLENDFACTOR:10"},
        {"Rect 2D Cube 3D Any", "TEXDIM:2 TEXDIM:2 TEXDIM:4 TEXDIM:3 TEXDIM:5"},
        {"SetTexture [_MainTex] Lighting On } Lighting On",
         "SETTEXTURE NAMEREF:_MainTex IDENTIFIER:Lighting IDENTIFIER:On '}' LIGHTING ON"},
        {"SetTexture [_T] { combine Previous alpha * previous ALPHA - Previous\talpha }",
         "SETTEXTURE NAMEREF:_T '{' COMBINE TEXSOURCE:4 '*' TEXSOURCE:4 '-' TEXSOURCE:0 IDENTIFIER:alpha '}'"},
        {"SetTexture [_T] { combine One - constant Double Blend One }",
         "SETTEXTURE NAMEREF:_T '{' COMBINE STAGEONE '-' TEXSOURCE:2 DOUBLE IDENTIFIER:Blend STAGEONE '}'"},
        {"SetTexture [_T] { TexGen SphereMap TexGen SetTexture Cube CubeNormal Bind }",
         "SETTEXTURE NAMEREF:_T '{' TEXGEN GENMODE:1 TEXGEN IDENTIFIER:SetTexture IDENTIFIER:Cube GENMODE:5 BIND '}'"},
        {"Fog { Mode Exp2 Color Density Range Off Global } Mode",
         "FOG '{' MODE FOGMODE:3 COLOR DENSITY RANGE FOGMODE:0 FOGMODE:-1 '}' IDENTIFIER:Mode"},
        {"ColorMaterial    AmbientAndDiffuse Pass", "COLORMATERIAL COLORMATERIALMODE:2 PASS"},
        {"ColorMaterial xyz\n12Emission", "COLORMATERIAL COLORMATERIALMODE:1"},
        {"Bind \"vertex\", Color0", "BIND STRING:vertex ',' CHANNEL:2"},
        {"Bind \"a\", Color Bind \"b\", TexCoord Bind \"c\", TexCoord7 Bind \"d\", ATTR15",
         "BIND STRING:a ',' CHANNEL:2 BIND STRING:b ',' CHANNEL:4 BIND STRING:c ',' CHANNEL:12 BIND STRING:d ',' "
         "CHANNEL:28"},
        {"Bind \"a\", SetTexture 2D Vertex", "BIND STRING:a ',' IDENTIFIER:SetTexture NUMBER:2 IDENTIFIER:D CHANNEL:1"},
        {"pass PASS pAsS Passes Pass2", "PASS PASS PASS IDENTIFIER:Passes IDENTIFIER:Pass2"},
        {"True False", "ON OFF"},
    };
    // ColorMaterial skips anything until it finds a mode, so "xyz\n12" disappears; after Bind's
    // comma, words before a channel stay identifiers and "2D" splits into a number and "D".
    for (const Case& c : kCases)
        EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

TEST(ShaderScanner, NumbersNamesAndStrings)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    };
    const Case kCases[] = {
        {"-1 -.5 1. 0.25", "NUMBER:-1 NUMBER:-0.5 NUMBER:1 NUMBER:0.25"},
        {"- 1", "'-' NUMBER:1"},
        {"1e3", "NUMBER:1 IDENTIFIER:e3"},
        {"[_MainTex] [#a1]", "NAMEREF:_MainTex NAMEREF:#a1"},
        {"[ _MainTex ]", "'[' IDENTIFIER:_MainTex ']'"},
        {"[1a]", "'[' NUMBER:1 IDENTIFIER:a ']'"},
        {"\"Two words\" \"\"", "STRING:Two words STRING:"},
        {"_MyName #define", "IDENTIFIER:_MyName IDENTIFIER:#define"},
        {"{ } ( ) , = * + - $", "'{' '}' '(' ')' ',' '=' '*' '+' '-' '$'"},
        {"a // Pass\nb /* Pass /* Pass */ Pass */ c", "IDENTIFIER:a IDENTIFIER:b IDENTIFIER:c"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

TEST(ShaderScanner, StrayBytesAreTokensTheGrammarRejects)
{
    // The explicit length keeps the embedded NUL, which becomes the grammar's "invalid token",
    // while byte 0x80 comes back as a single-character token.
    const std::string text("Pass\0Pass\x80", 10);
    EXPECT_EQ(Scan(text), "PASS \"invalid token\" PASS '\x80'");
}

TEST(ShaderScanner, CountsLinesAndFollowsLineDirectives)
{
    struct Case
    {
        std::string text;
        int line;
    };
    const Case kCases[] = {
        {"a\nb\r\nc\n\rd\re", 5},
        {"\"two\nlines\"", 2},
        {"#LINE 100\nPass", 100},
        {"#line 1 2\tx", 12},
        {"#LINE\nPass", 0},
        {"#LINE 99999999999999999999\n", INT_MAX},
        {"#LINE 2147483647\n\n\n", INT_MAX},
        {std::string("#LINE ").append(300, '0').append("7\n"), 0}, // only 255 digits count
        {"ColorMaterial \n\n\n Emission", 1},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(LineAfter(c.text), c.line) << c.text;
}

TEST(ShaderScanner, DirectivesReportTheirText)
{
    ShaderErrors errors;
    // Directive text runs to the line end with leading spaces and the trailing "\r" dropped but a
    // trailing space kept; each entry carries the directive's own line, and neither directive
    // yields a token.
    EXPECT_EQ(Scan("Pass\n#warning  mind the gap \r\n#error broken\nName", errors), "PASS NAME");
    ASSERT_EQ(errors.GetEntries().size(), 2u);
    EXPECT_EQ(errors.GetEntries()[0].message, "mind the gap ");
    EXPECT_EQ(errors.GetEntries()[0].line, 2);
    EXPECT_TRUE(errors.GetEntries()[0].isWarning);
    EXPECT_EQ(errors.GetEntries()[1].message, "broken");
    EXPECT_EQ(errors.GetEntries()[1].line, 3);
    EXPECT_FALSE(errors.GetEntries()[1].isWarning);
}

TEST(ShaderScanner, UnterminatedDirectivesAndCommentsEndTheStream)
{
    struct Case
    {
        const char* text;
        const char* tokens;
        const char* error;
        int line;
    };
    // A directive with no text before its newline counts as unterminated, as does one reaching end
    // of input; either error ends the stream, so "Name" is never returned. An unclosed block
    // comment is reported on the line where input ends.
    const Case kCases[] = {
        {"Pass\n#warning\nName", "PASS", "Parse error: #warning not terminated", 2},
        {"Pass #warning  \nName", "PASS", "Parse error: #warning not terminated", 1},
        {"Pass #error at the end", "PASS", "Parse error: #error not terminated", 1},
        {"Pass /* a /* b */\n Name", "PASS", "Parse error: Block comment not closed (EOF in comment)", 2},
    };
    for (const Case& c : kCases)
    {
        ShaderErrors errors;
        EXPECT_EQ(Scan(c.text, errors), c.tokens) << c.text;
        ASSERT_EQ(errors.GetEntries().size(), 1u) << c.text;
        EXPECT_EQ(errors.GetEntries()[0].message, c.error);
        EXPECT_EQ(errors.GetEntries()[0].line, c.line) << c.text;
        EXPECT_FALSE(errors.GetEntries()[0].isWarning);
    }
}

TEST(ShaderScanner, RunningOutOfMemoryFailsTheScanInsteadOfExiting)
{
    // Failing after zero to four allocations covers failure in Start as well as in Next, so Next
    // runs only once Start succeeded; every attempt must set HasFailed and record an "out of"
    // error, and the switch is turned off before asserting.
    for (int allowed = 0; allowed < 5; ++allowed)
    {
        ShaderErrors errors;
        ShaderScanner scanner(errors);
        ShaderScannerFailAllocationsAfter(allowed);
        bool started = scanner.Start("Pass /* x */ Pass", 17);
        ShaderTokenValue value{};
        while (started && scanner.Next(value) != 0)
        {
        }
        ShaderScannerFailAllocationsAfter(-1);
        EXPECT_TRUE(scanner.HasFailed()) << allowed;
        ASSERT_FALSE(errors.IsEmpty()) << allowed;
        EXPECT_EQ(errors.GetEntries()[0].message.rfind("Parse error: out of", 0), 0u) << errors.GetEntries()[0].message;
    }
}
