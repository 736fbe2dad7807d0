#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/shaderkit/Library/ParserProgram.h"
#include "Runtime/GfxDevice/ParserShaderState.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"

// The pass nodes of a parse tree; the owning subshader deletes them through the base.
namespace ShaderKit
{
class ParserBasePass
{
public:
    enum Kind
    {
        kNormalPass = 0,
        kUsePass = 1,
        kGrabPass = 2
    };

    explicit ParserBasePass(int kind) : m_Kind(kind) {}
    virtual ~ParserBasePass() = default;
    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

// "Pass { ... }": the pass's state level as it stood at its closing brace, its "SetTexture" stages and its
// program slots (0 is never filled by the language, 1 "vp" vertex program, 2 "fp" fragment program).
class ParserPass : public ParserBasePass
{
public:
    enum
    {
        kProgramSlotCount = 3
    };

    ParserPass() : ParserBasePass(kNormalPass) {}

    ParserShaderState state;
    std::vector<ParserTextureStage> stages;
    std::unique_ptr<ParserProgram> programs[kProgramSlotCount];
};

// "UsePass "Shader/PASSNAME"": the text unchanged; the runtime splits it at the last slash.
class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(std::string text) : ParserBasePass(kUsePass), name(std::move(text)) {}

    std::string name;
};

// "GrabPass { ... }": its upper-cased name and its tags (tag name ID to tag value ID).
class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kGrabPass) {}

    std::string name;
    std::map<int, int> tags;
};
} // namespace ShaderKit
