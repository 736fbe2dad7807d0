/*
 * Tests the shader text parser: fixture files compared with their dumped trees and errors,
 * renderer-dependent filtering of typed SubPrograms, nesting depth limits, discarding the tree on
 * a syntax error, scanner allocation failure, and how ShaderErrors orders its entries.
 * ParseShaderText returns null when it builds no tree and records what went wrong in the
 * ShaderErrors passed in, while GetParsedShaderName reports the name left by the most recent
 * parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/ParserShaderDump.h"
#include "External/shaderkit/Library/ShaderScanner.h"
#include "Runtime/GfxDevice/ShaderErrors.h"

namespace
{
const int kThisDeviceRenderer = 7;

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Binary mode keeps the bytes as stored, so fixture line endings reach the comparison
    // unchanged.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What the shader tool prints for a text: the tree (or "no tree") and the errors.
std::string ParseAndDump(const std::string& text, int renderer = kThisDeviceRenderer)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), renderer, errors);
    // A failed parse still dumps its errors after "no tree", so an expected file can record both.
    return (shader ? DumpParserShader(*shader) : std::string("no tree\n")) + DumpShaderErrors(errors);
}

std::unique_ptr<ParserShader> Parse(const std::string& text, ShaderErrors& errors)
{
    return ParseShaderText(text.data(), text.size(), kThisDeviceRenderer, errors);
}
} // namespace

// Every Shaders/<name>.shader parses into the tree and errors written in Shaders/<name>.expected.
TEST(ShaderParser, FixturesGiveTheirExpectedTreesAndErrors)
{
    std::vector<std::filesystem::path> shaders;
    for (const auto& entry : std::filesystem::directory_iterator(SHADERKIT_FIXTURES))
        if (entry.path().extension() == ".shader")
            shaders.push_back(entry.path());
    // directory_iterator gives no fixed order, so sorting makes failures appear in the same order
    // on every run.
    std::sort(shaders.begin(), shaders.end());
    // Guards against an empty or misnamed fixture folder, where the loop below would check nothing
    // and pass.
    ASSERT_GE(shaders.size(), 20u);
    for (const std::filesystem::path& shader : shaders)
    {
        std::filesystem::path expected = shader;
        expected.replace_extension(".expected");
        EXPECT_EQ(ParseAndDump(ReadText(shader)), ReadText(expected)) << shader.filename();
    }
}

TEST(ShaderParser, TheDefaultShaderParsesClean)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader =
        Parse(ReadText(std::filesystem::path(SHADERKIT_FIXTURES) / "default-shader.shader"), errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(shader->name, "Default");
    EXPECT_EQ(GetParsedShaderName(), "Default");
}

TEST(ShaderParser, RendererTypeFiltersTypedSubPrograms)
{
    const std::string text = "Shader \"R\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"a\" } "
                             "SubProgram \"d3d9 \" { \"b\" } SubProgram \"glesdesktop \" { \"c\" } SubProgram { \"d\" "
                             "} } } } }";
    struct Case
    {
        int renderer;
        std::vector<std::string> kept;
    };
    // The untyped SubProgram "d" is kept for every renderer listed; renderer 7, this device's, and
    // 42 keep all four, while the others keep only some of the typed ones.
    const Case kCases[] = {{7, {"a", "b", "c", "d"}}, {8, {"a", "c", "d"}}, {1, {"b", "d"}}, {5, {"d"}}, {0, {"d"}},
                           {42, {"a", "b", "c", "d"}}};
    for (const Case& c : kCases)
    {
        ShaderErrors errors;
        std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), c.renderer, errors);
        ASSERT_NE(shader, nullptr);
        auto& pass = static_cast<ShaderKit::ParserPass&>(*shader->subShaders[0]->passes[0]);
        std::vector<std::string> kept;
        for (const auto& subProgram : pass.programs[1]->subPrograms)
            kept.push_back(subProgram->text);
        EXPECT_EQ(kept, c.kept) << "renderer " << c.renderer;
    }
}

TEST(ShaderParser, NestingPastTheStackLimitReportsMemoryExhausted)
{
    std::string text = "Shader \"Deep\" { ";
    // 3000 nested Category blocks must exceed the parser stack and fail with a single "memory
    // exhausted" error, while the next test's 1500 must parse, so the limit lies between the two.
    for (int i = 0; i < 3000; ++i)
        text += "Category { ";
    ShaderErrors errors;
    EXPECT_EQ(Parse(text, errors), nullptr);
    ASSERT_EQ(errors.GetEntries().size(), 1u);
    EXPECT_EQ(errors.GetEntries()[0].message, "Parse error: memory exhausted");
}

TEST(ShaderParser, NestingWithinTheStackLimitParses)
{
    std::string text = "Shader \"Deep\" { ";
    for (int i = 0; i < 1500; ++i)
        text += "Category { ";
    text += "SubShader { Pass { } } ";
    text.append(1500, '}');
    text += "}";
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader = Parse(text, errors);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->subShaders.size(), 1u);
}

TEST(ShaderParser, ASyntaxErrorDiscardsTheTreeAndClearsTheName)
{
    ShaderErrors errors;
    EXPECT_NE(Parse("Shader \"First\" { }", errors), nullptr);
    // errors is shared with the first, clean parse, so the single dumped entry comes from the
    // nameless shader; the failed parse also clears the name left by the first.
    EXPECT_EQ(Parse("Shader { }", errors), nullptr);
    EXPECT_EQ(GetParsedShaderName(), "");
    EXPECT_EQ(DumpShaderErrors(errors), "error 1: Parse error: syntax error\n");
}

TEST(ShaderParser, ScannerOutOfMemoryFailsTheParse)
{
    ShaderErrors errors;
    // Allocation failure is a process-wide switch; it is turned back off with -1 before any
    // assertion, so later tests scan normally even if this one fails.
    ShaderScannerFailAllocationsAfter(1);
    std::unique_ptr<ParserShader> shader = Parse("Shader \"S\" { SubShader { Pass { } } }", errors);
    ShaderScannerFailAllocationsAfter(-1);
    EXPECT_EQ(shader, nullptr);
    EXPECT_TRUE(errors.HasErrors());
}

TEST(ShaderErrors, EntriesAreOrderedByLineThenMessageWithoutDuplicates)
{
    ShaderErrors errors;
    errors.AddShaderError("b", 2, false);
    errors.AddShaderError("a", 2, true);
    errors.AddShaderError("z", -1, false);
    errors.AddShaderError("b", 2, true);
    errors.AddShaderError("b", 3, false);
    EXPECT_EQ(DumpShaderErrors(errors), "error -1: z\nwarning 2: a\nerror 2: b\nerror 3: b\n");
    EXPECT_TRUE(errors.HasErrors());
    ShaderErrors warnings;
    // A warning alone does not make HasErrors true.
    warnings.AddShaderError("only a warning", 0, true);
    EXPECT_FALSE(warnings.HasErrors());
}
