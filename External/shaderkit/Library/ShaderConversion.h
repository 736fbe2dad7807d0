#pragma once
#include <cstddef>
#include <memory>

class ShaderErrors;
struct ParserShader;
struct ParserShaderState;
struct ParserSubShader;

namespace ShaderKit
{
class IntShader;
class Pass;
class ParserGrabPass;
class ParserPass;
struct PassState;
class SubShader;

// Parses shader text and builds its runtime shader. None when the text does not parse, when the parse or the
// conversion recorded an error, or when no subshader can run here (then the warning "No subshaders can run on
// this graphics card" is added unless the text says "Fallback Off"). The parse tree goes to `outParsed` either
// way for the caller to delete.
IntShader* CreateRuntimeShader(const char* text, size_t length, std::unique_ptr<ParserShader>& outParsed,
                               ShaderErrors& errors);
// The runtime shader of a parse tree, with its fallback and dependencies linked and unsupported subshaders
// dropped.
IntShader* ConvertShader(const ParserShader& parsed, ShaderErrors& errors);
// None when a "UsePass" of the subshader finds nothing to borrow (the error says why for a text without "/").
std::unique_ptr<SubShader> BuildSubShader(const ParserSubShader& parsed, IntShader& shader, ShaderErrors& errors);
Pass* BuildPass(const ParserPass& parsed, ShaderErrors& errors);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
void BuildPassState(const ParserShaderState& parsed, PassState& state);
} // namespace ShaderKit
