#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace ShaderKit
{
class Pass;
class PropertySheet;

// One way to draw a shader: its passes (shared by reference), tags, vertex channels, LOD and the render paths
// its passes serve. Owned by its runtime shader; main thread only.
class SubShader
{
public:
    // Bits of the light-mode mask: the render paths the subshader serves.
    enum
    {
        kPathVertex = 1,
        kPathVertexLightmapped = 2,
        kPathForward = 4,
        kPathPrePass = 8
    };

    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Takes over the caller's reference and counts the pass.
    void AppendPass(Pass* pass);
    void InsertPassAtFront(Pass* pass);
    // Appends to `target` (retaining) every pass whose name equals `passName` byte for byte, without changing the
    // target's pass count; returns how many.
    int AppendPassesNamed(const std::string& passName, SubShader& target) const;
    // A new subshader sharing every pass, with tags, channels and LOD copied and the path mask cleared.
    SubShader* Clone() const;

    void ComputeLightModeMask();
    // Whether the device can draw the subshader. Unsupported shadow passes stay but are not counted; without a
    // fixed-function pipeline other unsupported passes are dropped.
    bool Validate(const PropertySheet* sheet);
    void BindChannels(VertexChannelMap& out, const PropertySheet* sheet);
    static bool IsShadowPass(const Pass& pass);

    Pass& GetPass(int index) const { return *m_Passes[index]; }
    int GetPassCount() const { return m_PassCount; }
    int GetTotalPassCount() const { return static_cast<int>(m_Passes.size()); }
    void SetPassCount(int count) { m_PassCount = count; }
    uint32_t GetLightModeMask() const { return m_LightModeMask; }
    bool HasForwardAdd() const { return m_HasForwardAdd; }
    bool ForwardAddNeedsShadows() const { return m_ForwardAddNeedsShadows; }
    bool HasOnlyShadowPasses() const { return m_HasOnlyShadowPasses; }

    std::map<int, int> tags; // tag name ID -> tag value ID
    VertexChannelMap channels;
    int lod = 0;

private:
    std::vector<Pass*> m_Passes;
    int m_PassCount = 0;
    uint32_t m_LightModeMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddNeedsShadows = false;
    bool m_HasOnlyShadowPasses = false;
};
} // namespace ShaderKit
