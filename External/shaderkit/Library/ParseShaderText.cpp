/*
 * Runs one parse of shader text into a tree and keeps the shader name that parse sets, which stays
 * readable until the next parse clears it.
 */
#include "External/shaderkit/Library/ParseShaderText.h"

#include <new>

#include "External/shaderkit/Library/ShaderParseContext.h"
#include "External/shaderkit/Library/ShaderScanner.h"
#include "ShaderParser.hpp"

namespace
{
std::string& ParsedShaderName()
{
    // One shared string, so nested work that parses another shader must save and restore it.
    static std::string name;
    return name;
}
} // namespace

const std::string& GetParsedShaderName()
{
    return ParsedShaderName();
}

void SetParsedShaderName(const std::string& name)
{
    ParsedShaderName() = name;
}

std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererType, ShaderErrors& errors)
{
    // Cleared first, so a failed parse never leaves the previous shader's name behind.
    ParsedShaderName().clear();
    ShaderScanner scanner(errors);
    int result = 1;
    try
    {
        ShaderParseContext context(scanner, errors, rendererType);
        // If the scanner refuses to start, `result` stays 1 and the function returns null.
        if (scanner.Start(text, length))
            result = shaderkit_parse(context);
        // The tree is returned only when the grammar accepted the text and the scanner also
        // recorded no failure; otherwise the context and its partial tree are destroyed.
        if (result == 0 && !scanner.HasFailed())
            return context.TakeShader();
    }
    catch (const std::bad_alloc&)
    {
        // Allocation failure anywhere in the parse is reported as a parse error, and the function
        // returns null.
        scanner.ReportParseError("memory exhausted");
    }
    return nullptr;
}
