// oxbel-shader [--renderer N] FILE...: parses each shader file and prints its parse tree (or "no tree" after a
// failed parse) followed by the errors and warnings of the parse. Exits with 0 when every file parsed without
// errors, 1 otherwise, 2 on bad arguments or unreadable files.
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/ParserShaderDump.h"
#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Tools/Common/ToolCommandLine.h"

namespace
{
// Renderer type of this player's OpenGL ES 1.x device: every program variant stays.
const int kDefaultRenderer = 7;

bool ReadFile(const char* path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Prints one file's result; false when the parse failed or left errors.
bool PrintParse(const char* path, const std::string& text, int renderer)
{
    ShaderErrors errors;
    std::unique_ptr<ParserShader> shader = ParseShaderText(text.data(), text.size(), renderer, errors);
    std::printf("== %s\n%s%s", path, shader ? DumpParserShader(*shader).c_str() : "no tree\n",
                DumpShaderErrors(errors).c_str());
    return shader && !errors.HasErrors();
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(
        {"oxbel-shader",
         {"[--renderer N] FILE..."},
         "Parses each shader file and prints its parse tree, then the parse's errors and warnings. Exit status 0\n"
         "when every file parsed without errors, 1 otherwise, 2 on a bad command line or an unreadable file.\n",
         {{"--renderer", "N", "the renderer type whose program variants stay (default 7: all)"}}});
    int renderer = kDefaultRenderer;
    if (!commandLine.Parse(argc, argv) || !commandLine.ReadInteger("--renderer", INT_MIN, INT_MAX, renderer))
        return commandLine.GetExitStatus();
    if (commandLine.GetOperands().empty())
        return commandLine.Fail("no shader file given");
    bool allClean = true;
    for (const std::string& path : commandLine.GetOperands())
    {
        std::string text;
        if (!ReadFile(path.c_str(), text))
        {
            std::fprintf(stderr, "oxbel-shader: cannot read %s\n", path.c_str());
            return 2;
        }
        allClean = PrintParse(path.c_str(), text, renderer) && allClean;
    }
    return allClean ? 0 : 1;
}
