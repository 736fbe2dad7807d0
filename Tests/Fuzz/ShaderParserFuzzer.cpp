// Feeds arbitrary bytes to the shader parser as shader text. Every input must give a tree or errors; a tree's
// dump must not fail either.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "External/shaderkit/Library/ParseShaderText.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/ParserShaderDump.h"
#include "Runtime/GfxDevice/ShaderErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderErrors errors;
    // Renderer 7 keeps every program variant, so all of the grammar's actions run.
    std::unique_ptr<ParserShader> shader = ParseShaderText(reinterpret_cast<const char*>(data), size, 7, errors);
    if (shader)
        DumpParserShader(*shader);
    else if (!errors.HasErrors())
        __builtin_trap(); // a failed parse always says why
    DumpShaderErrors(errors);
    return 0;
}
