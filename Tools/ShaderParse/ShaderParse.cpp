// oxbel-shader [--renderer N] FILE...: parses each shader file and prints its parse tree (or "no tree" after a
// failed parse) followed by the errors and warnings of the parse. Exits with 0 when every file parsed without
// errors, 1 otherwise, 2 on bad arguments or unreadable files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/ParserShaderDump.h"
#include "Runtime/GfxDevice/ShaderErrors.h"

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
    int renderer = kDefaultRenderer;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--renderer") == 0)
    {
        renderer = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: oxbel-shader [--renderer N] FILE...\n");
        return 2;
    }
    bool allClean = true;
    for (int i = first; i < argc; ++i)
    {
        std::string text;
        if (!ReadFile(argv[i], text))
        {
            std::fprintf(stderr, "oxbel-shader: cannot read %s\n", argv[i]);
            return 2;
        }
        allClean = PrintParse(argv[i], text, renderer) && allClean;
    }
    return allClean ? 0 : 1;
}
