/*
 * Turns a parsed program into a reference-counted Program that holds its runnable keyword
 * variants, and feeds their vertex channel needs into a pass's channel map. BuildProgram makes one
 * SubProgram per parsed variant through BuildSubProgram. It hands each one, with its keyword mask,
 * to AddSubProgram, which keeps variants and masks in two parallel vectors at the same index.
 * BindChannels refreshes the shadow flag from those masks before merging channels.
 * BindTexGenChannels reads each variant's texture parameters against a property sheet.
 */
#include "External/shaderkit/Library/Program.h"

#include "External/shaderkit/Library/GpuProgram.h"
#include "External/shaderkit/Library/ParserProgram.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/SubProgram.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace ShaderKit
{
namespace
{
// Channel and slot numbers of the fixed-function pairing.
const int kNormalChannel = 1;
const int kFirstTexCoordChannel = 3;
const int kNormalSlot = 3;
const int kFirstTexCoordSlot = 5;

// Computed once, on the first call. With the fixed keyword registry, SHADOWS_DEPTH, SHADOWS_CUBE
// and SHADOWS_SCREEN have indices 6, 8 and 7, so the mask sets bits 6 to 8.
uint32_t ShadowKeywordMask()
{
    static const uint32_t mask = []
    {
        uint32_t bits = 0;
        for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_CUBE", "SHADOWS_SCREEN"})
        {
            int index = ShaderKeyword::Create(name);
            if (index < 32)
                bits |= 1u << index;
        }
        return bits;
    }();
    return mask;
}

// A text of a recognized program kind yields null, which AddSubProgram ignores. Parsed channel
// bindings are copied only when the variant's own Init bound no slot. A target with source -1
// stays unbound, so sourceForTarget[3] == 1 binds source 1 to target 3 and nothing else.
std::unique_ptr<SubProgram> BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors)
{
    if (!IsUnrecognizedProgramText(parsed.text))
        return nullptr;
    auto variant = std::make_unique<SubProgram>();
    variant->Init(parsed.text, errors);
    if (variant->channels.slotMask == 0)
        for (int target = 0; target < ParserChannelBindings::kTargetCount; ++target)
            if (parsed.channels.sourceForTarget[target] != -1)
                variant->channels.Bind(parsed.channels.sourceForTarget[target], target);
    for (const ParserSubProgram::VectorParam& param : parsed.vectorParams)
        variant->AddVectorParam(param.index, param.componentCount, param.name);
    for (const ParserSubProgram::MatrixParam& param : parsed.matrixParams)
        variant->AddMatrixParam(param.index, param.name, param.rowCount, 4);
    for (const ParserSubProgram::ConstantBuffer& buffer : parsed.constantBuffers)
    {
        for (const ParserSubProgram::VectorParam& param : buffer.vectorParams)
            variant->AddVectorParam(param.index, param.componentCount, param.name);
        for (const ParserSubProgram::MatrixParam& param : buffer.matrixParams)
            variant->AddMatrixParam(param.index, param.name, param.rowCount, 4);
    }
    for (const ParserSubProgram::TextureParam& param : parsed.textureParams)
        variant->AddTextureParam(param.unit, param.name, param.dimension);
    // Example: with maxTexImageUnits 8, a variant declaring 9 texture parameters gets its GPU
    // program flagged, and the variant is still returned.
    if (variant->GetGpuProgram() &&
        static_cast<int>(variant->GetTextureParams().size()) > GetGraphicsCaps().maxTexImageUnits)
        variant->GetGpuProgram()->isOverTextureLimit = true;
    return variant;
}
} // namespace

Program::Program(int capacity)
{
    m_Variants.reserve(capacity > 0 ? capacity : 0);
    m_KeywordMasks.reserve(capacity > 0 ? capacity : 0);
}

Program::~Program() = default;

void Program::Release()
{
    if (--m_RefCount <= 0)
        delete this;
}

void Program::AddSubProgram(std::unique_ptr<SubProgram> variant, uint32_t keywordMask)
{
    if (!variant)
        return;
    m_HasVariants = true;
    // A variant without a GPU program, or any variant while DeviceAcceptsGpuPrograms is false,
    // marks the whole program rejected. The variant is destroyed when the unique_ptr leaves scope,
    // and its mask is dropped.
    if (!variant->GetGpuProgram() || !DeviceAcceptsGpuPrograms())
    {
        m_IsRejected = true;
        return;
    }
    m_Variants.push_back(std::move(variant));
    m_KeywordMasks.push_back(keywordMask);
}

void Program::UpdateShadowFlag()
{
    m_UsesShadows = false;
    for (uint32_t mask : m_KeywordMasks)
        if (mask & ShadowKeywordMask())
            m_UsesShadows = true;
}

void Program::BindChannels(VertexChannelMap& passMap)
{
    UpdateShadowFlag();
    for (const std::unique_ptr<SubProgram>& variant : m_Variants)
    {
        // Kept variants all have a GPU program, so this dereference needs no check. The GPU
        // program's map goes into both the pass map and the variant's channels before the
        // variant's channels are merged into the pass.
        const VertexChannelMap* own = variant->GetGpuProgram()->GetChannelMap(passMap);
        if (own)
        {
            passMap.MergeFrom(*own);
            variant->channels.MergeFrom(*own);
        }
        passMap.MergeFrom(variant->channels);
    }
}

void Program::BindTexGenChannels(VertexChannelMap& passMap, const PropertySheet* sheet) const
{
    for (const std::unique_ptr<SubProgram>& variant : m_Variants)
    {
        const std::vector<SubProgram::TextureParam>& params = variant->GetTextureParams();
        for (size_t j = 0; j < params.size(); ++j)
        {
            int dimension = 0, texGen = 0;
            GetTexEnvDesc(sheet, params[j].nameID, dimension, texGen);
            // Modes 1, 4 and 5 bind the normal channel and mode 2 binds nothing. Any other mode
            // binds the first texture-coordinate channel to slot 5 + j while that slot is below
            // kSlotCount; this includes -1, which comes back when no environment is found. For
            // example, the third parameter (j = 2) gets slot 7.
            if (texGen == 1 || texGen == 4 || texGen == 5)
                passMap.Bind(kNormalChannel, kNormalSlot);
            else if (texGen != 2 && kFirstTexCoordSlot + j < VertexChannelMap::kSlotCount)
                passMap.Bind(kFirstTexCoordChannel, kFirstTexCoordSlot + static_cast<int>(j));
        }
    }
}

Program* BuildProgram(const ParserProgram& parsed, ShaderErrors& errors)
{
    // The Program starts with one reference, the one handed to the caller.
    auto* program = new Program(static_cast<int>(parsed.subPrograms.size()));
    for (const std::unique_ptr<ParserSubProgram>& parsedVariant : parsed.subPrograms)
        program->AddSubProgram(BuildSubProgram(*parsedVariant, errors), parsedVariant->keywords);
    return program;
}
} // namespace ShaderKit
