#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "External/shaderkit/Library/PassState.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

struct TextureCombiners;

namespace ShaderKit
{
class PropertySheet;
class TexEnv;

// One pass of a runtime subshader: its applied state, texture stages, vertex channels, name, tags and light mode.
// Shared by reference between subshaders (fallback copies and "UsePass" borrowers); main thread only.
class Pass
{
public:
    enum Kind
    {
        kNormalPass = 0,
        kUsePass = 1, // a placeholder that is never built; unsupported and applies nothing
        kGrabPass = 2
    };
    enum LightMode
    {
        kLightModeAlways = 0,
        kLightModeVertex,
        kLightModeVertexLM,
        kLightModeVertexLMRGBM,
        kLightModeForwardBase,
        kLightModeForwardAdd,
        kLightModePrePassBase,
        kLightModePrePassFinal,
        kLightModeShadowCaster,
        kLightModeShadowCollector,
        kLightModeCount
    };

    explicit Pass(int kind);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    void Retain() { ++m_RefCount; }
    // Deletes the pass with its last reference.
    void Release();

    // The light mode from the "LightMode" tag (else vertex when lit, always when not); an unknown value is reported
    // and counts as always. Also records whether the pass requires soft vegetation.
    int ComputeLightMode();
    int GetLightMode() const { return static_cast<int>(m_LightModeAndRequirements >> 16); }
    bool RequiresSoftVegetation() const { return (m_LightModeAndRequirements & 1u) != 0; }
    // Whether the device can draw it; builds the device combiners the first time.
    bool IsSupported(const PropertySheet* sheet);
    // Completes the pass's vertex channels (defaults when it binds none itself) and adds them to `out`.
    void BindChannels(VertexChannelMap& out, const PropertySheet* sheet);
    // The environment a stage binds, with the stage's texture matrix property set on it.
    TexEnv& GetStageTexEnv(int stage, const PropertySheet* sheet) const;
    // Applies state and texture stages through the device; the pass's channels, or null for a pass that draws
    // nothing itself.
    const VertexChannelMap* ApplyPass(const PropertySheet* sheet);

    int GetKind() const { return m_Kind; }
    int GetRefCount() const { return m_RefCount; }
    // The value ID of a tag of the pass, or -1.
    int GetTag(int nameID) const;

    PassState state;
    VertexChannelMap channels;
    std::string name;
    std::vector<ParserTextureStage> stages;
    std::map<int, int> tags; // tag name ID -> tag value ID

private:
    ~Pass();

    int m_RefCount = 1;
    int m_Kind;
    TextureCombiners* m_Combiners = nullptr;
    uint32_t m_LightModeAndRequirements = 0;
};

// Forgets the texture of the last grab pass without giving it back (the pool's textures go with a level load).
void ReleaseGrabTexture();

// The upper-case name of a light mode ("ALWAYS", "VERTEX" ...).
const char* LightModeName(int lightMode);
} // namespace ShaderKit
