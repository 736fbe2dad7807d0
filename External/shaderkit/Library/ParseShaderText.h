#pragma once
#include <cstddef>
#include <memory>
#include <string>

struct ParserShader;
class ShaderErrors;

// Parses shader text into its tree. Returns none after a syntax error, a too deeply nested text ("memory
// exhausted") or when memory ran out; otherwise the tree, also when the errors collector got errors from the
// actions (the caller rejects a shader whose collector holds an error). rendererType picks the program variants
// kept (7: this device's OpenGL ES 1.x, keeps all). Main thread only; parses never overlap.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererType, ShaderErrors& errors);

// The name of the "Shader" statement of the latest parse; stays readable until the next parse clears it. Shader
// lookups that parse another shader save and restore it.
const std::string& GetParsedShaderName();
void SetParsedShaderName(const std::string& name);
