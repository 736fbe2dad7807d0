#define OXBEL_LOG_FILE "External/shaderkit/Library/pass"
#include "External/shaderkit/Library/Pass.h"

#include "External/shaderkit/Library/Program.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/ShaderTextureStageBinder.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenRotation.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/PPtr.h"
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

// The texture the last grab pass copied the screen into; lent by the temporary pool until the next grab. A
// reference by ID, since the pool may destroy it in between (a level load clears its textures).
PPtr<RenderTexture>& GrabTextureSlot()
{
    static PPtr<RenderTexture> slot;
    return slot;
}

// Copies what the current camera drew so far into a pooled texture and binds it as "_GrabTexture", generating
// its coordinates from eye-space positions so that a drawn object looks up the screen pixels behind it.
void GrabScreen()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    RenderBufferManager* pool = RenderBufferManager::Get();
    if (!camera || !pool)
        return;
    int rect[4];
    RenderTexture* active = RenderTexture::GetActive();
    if (active)
    {
        rect[0] = rect[1] = 0;
        rect[2] = active->GetDataWidth();
        rect[3] = active->GetDataHeight();
    }
    else
    {
        // The surface's own layout: a landscape screen is drawn turned on the portrait surface.
        RoundToPixelRect(camera->GetOrientedScreenViewportRect(), rect);
        GfxViewportFromScreenRect(rect);
    }
    if (rect[2] <= 0 || rect[3] <= 0)
        return;
    PPtr<RenderTexture>& slot = GrabTextureSlot();
    pool->ReleaseTempBuffer(slot.Get());
    RenderTexture* grab = pool->GetTempBuffer(rect[2], rect[3], 2, RenderTexture::kFormatDefault);
    slot = grab;
    if (!grab)
        return;
    grab->CopyFromScreen(rect[0], rect[1], rect[2], rect[3]);
    GfxDevice& device = GetGfxDevice();
    grab->SetFilterMode(1);
    static const int grabTexture = ShaderPropertyName::Init("_GrabTexture");
    TexEnv& env = RenderTexture::SetGlobalTexture(grab, grabTexture);
    // Clip space to texture space: x and y from -1..1 to 0..1, projected by w.
    Matrix4x4f bias;
    for (float& element : bias.m_Data)
        element = 0.0F;
    bias.Get(0, 0) = 0.5F;
    bias.Get(1, 1) = device.UsesTexelFlip() || device.QueryFalseFlag() ? 0.5F : -0.5F;
    bias.Get(2, 2) = 0.5F;
    bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5F;
    bias.Get(3, 3) = 1.0F;
    // The copy holds the surface as GL drew it, so the projection is taken with the screen's rotation.
    const Matrix4x4f projection = RotateProjectionForScreen(camera->GetProjectionMatrix());
    Matrix4x4f matrix;
    MultiplyMatrices4x4(&matrix, &bias, &projection);
    env.SetMatrix(matrix);
    env.SetTexGen(3);
}
} // namespace

void ReleaseGrabTexture()
{
    GrabTextureSlot() = nullptr;
}

const char* LightModeName(int lightMode)
{
    static const char* const kNames[Pass::kLightModeCount] = {
        "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
        "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};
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
    if (m_Kind == kGrabPass)
        return !IsGfxDevice() || RenderTexture::IsEnabled();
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
    if (m_Kind == kGrabPass && IsGfxDevice())
        GrabScreen();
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
