#pragma once
#include <string>

struct ParserShader;
class ShaderErrors;

// Readable text of a parse tree, one node a line, indented by depth; pass states list only what differs from the
// root defaults. Used by the shader tool and the parser tests, which compare it with expected text.
std::string DumpParserShader(const ParserShader& shader);
// One line an entry, in the collector's order: "error 3: message" or "warning 3: message".
std::string DumpShaderErrors(const ShaderErrors& errors);
