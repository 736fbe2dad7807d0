#define OXBEL_LOG_FILE "External/shaderkit/Library/pass"
#include "External/shaderkit/Library/Pass.h"

#include "External/shaderkit/Library/Program.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/ShaderTextureStageBinder.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace ShaderKit
{
namespace
{
// Input slots and source channels of the fixed-function arrays.
const int kPositionChannel = 0, kNormalChannel = 1, kColorChannel = 2, kTexCoordChannel = 3;
const int kPositionSlot = 1, kColorSlot = 2, kNormalSlot = 3, kTexCoordSlot = 4, kFirstStageSlot = 5;

void BindDefaultChannels(const Pass& pass, VertexChannelMap& channels, const PropertySheet* sheet)
{
    channels.Bind(kPositionChannel, kPositionSlot);
    if (pass.state.lighting)
        channels.Bind(kNormalChannel, kNormalSlot);
    if (pass.state.colorMaterial != 0)
        channels.Bind(kColorChannel, kColorSlot);
    for (size_t i = 0; i < pass.stages.size(); ++i)
    {
        int dimension = 0, texGen = 0;
        GetTexEnvDesc(sheet, pass.stages[i].textureName, dimension, texGen);
        if (texGen == 1 || texGen == 4 || texGen == 5)
            channels.Bind(kNormalChannel, kNormalSlot);
        else if (texGen != 2 && kFirstStageSlot + i < VertexChannelMap::kSlotCount)
            channels.Bind(kTexCoordChannel, kFirstStageSlot + static_cast<int>(i));
    }
    const Program* fragment = pass.state.programs[2];
    if (fragment && !pass.state.programs[1])
        fragment->BindTexGenChannels(channels, sheet);
}

// With explicit bindings, the generic texture-coordinate slot feeds every stage that generates no coordinates.
void SpreadTexCoordSlot(const Pass& pass, VertexChannelMap& channels, const PropertySheet* sheet)
{
    if (!pass.state.programs[1] && (channels.slotMask & (1u << kTexCoordSlot)))
    {
        const int channel = channels.channelForSlot[kTexCoordSlot];
        for (size_t i = 0; i < pass.stages.size() && kFirstStageSlot + i < VertexChannelMap::kSlotCount; ++i)
        {
            const TexEnv* env = sheet ? sheet->GetTexEnv(pass.stages[i].textureName) : nullptr;
            if (env && env->GetTexGen() == 0)
                channels.Bind(channel, kFirstStageSlot + static_cast<int>(i));
        }
    }
    channels.Unbind(kTexCoordSlot);
}
} // namespace

const char* LightModeName(int lightMode)
{
    static const char* const kNames[Pass::kLightModeCount] = {"ALWAYS",       "VERTEX",         "VERTEXLM",    "VERTEXLMRGBM",
                                                        "FORWARDBASE",  "FORWARDADD",     "PREPASSBASE", "PREPASSFINAL",
                                                        "SHADOWCASTER", "SHADOWCOLLECTOR"};
    return lightMode >= 0 && lightMode < Pass::kLightModeCount ? kNames[lightMode] : "";
}

Pass::Pass(int kind) : m_Kind(kind) {}

Pass::~Pass()
{
    if (m_Combiners && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
    delete m_Combiners; // the device went first; the record owns nothing of it
}

void Pass::Release()
{
    if (--m_RefCount <= 0)
        delete this;
}

int Pass::GetTag(int nameID) const
{
    auto found = tags.find(nameID);
    return found != tags.end() ? found->second : -1;
}

int Pass::ComputeLightMode()
{
    int lightMode = state.lighting ? kLightModeVertex : kLightModeAlways;
    const int value = GetTag(ShaderTag::GetID("LIGHTMODE"));
    if (value != -1)
    {
        const std::string valueName = ShaderTag::GetName(value);
        lightMode = kLightModeCount;
        for (int mode = 0; mode < kLightModeCount && lightMode == kLightModeCount; ++mode)
            if (StrICmp(valueName.c_str(), LightModeName(mode)) == 0)
                lightMode = mode;
        if (lightMode == kLightModeCount)
        {
            ErrorString("Invalid lightMode: " + valueName);
            lightMode = kLightModeAlways;
        }
    }
    uint32_t requirements = 0;
    const int options = GetTag(ShaderTag::GetID("REQUIREOPTIONS"));
    if (options != -1 && ToUpperString(ShaderTag::GetName(options)).find("SOFTVEGETATION") != std::string::npos)
        requirements |= 1u;
    m_LightModeAndRequirements = (static_cast<uint32_t>(lightMode) << 16) | requirements;
    return lightMode;
}

bool Pass::IsSupported(const PropertySheet* sheet)
{
    // Grabbing the screen needs the render-texture pool of the renderer, which this player does not have yet: a
    // subshader with a grab pass falls back instead of drawing with an empty "_GrabTexture".
    if (m_Kind != kNormalPass)
        return false;
    if (!state.IsSupported())
        return false;
    if (m_Combiners)
        return true;
    // Without a device (tools that only read or write shader assets) the stages are checked when drawn.
    if (!IsGfxDevice())
        return true;
    m_Combiners = GetGfxDevice().CreateTextureCombiners(static_cast<int>(stages.size()), stages.data(), sheet);
    return m_Combiners != nullptr;
}

void Pass::BindChannels(VertexChannelMap& out, const PropertySheet* sheet)
{
    if (channels.slotMask == 0)
        BindDefaultChannels(*this, channels, sheet);
    else if (state.programs[1])
        channels.Unbind(kTexCoordSlot);
    else
        SpreadTexCoordSlot(*this, channels, sheet);
    out.MergeFrom(channels);
}

TexEnv& Pass::GetStageTexEnv(int stage, const PropertySheet* sheet) const
{
    return ResolveStageTexEnv(stages[stage], sheet);
}

const VertexChannelMap* Pass::ApplyPass(const PropertySheet* sheet)
{
    if (m_Kind != kNormalPass || !IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    state.Apply(device, sheet);
    if (!m_Combiners)
        m_Combiners = device.CreateTextureCombiners(static_cast<int>(stages.size()), stages.data(), sheet);
    device.SetTextureCombiners(m_Combiners, sheet);
    return &channels;
}
} // namespace ShaderKit
