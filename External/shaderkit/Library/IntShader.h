#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ShaderKit
{
class PropertySheet;
class SubShader;

// The runtime form of a shader: its subshaders (best first: its own, then copies of its fallback's), the
// subshader chosen for each render path, the render queue, the default property values and the shaders it uses.
// Built by CreateRuntimeShader, owned by its Shader asset; main thread only.
class IntShader
{
public:
    enum
    {
        kRenderPathCount = 4
    };

    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    // Appends copies of the fallback shader's subshaders (found by name; a miss is printed on the console).
    void LinkFallback();
    // Looks the dependencies up, drops the subshaders the device cannot draw and binds their vertex channels.
    void LinkDependencies();
    // Light-mode masks, the subshader of each render path, the render queue and the ignore-projector flag.
    void SelectSubShaders();
    // The value ID of a tag in the first subshader (firstOnly) or the first subshader that has it; -1 when none.
    int GetTag(int nameID, bool firstOnly) const;
    // A new copy of the default property sheet, owned by the caller.
    PropertySheet* CreatePropertySheet() const;

    void AppendSubShader(std::unique_ptr<SubShader> subShader);
    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    // The subshader index chosen for a render path (0 vertex-lit, 1 lightmapped, 2 forward, 3 pre-pass), or -1.
    int GetPathSubShader(int path) const { return m_PathSubShaders[path]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    bool IgnoresProjector() const { return m_IgnoresProjector; }
    PropertySheet& GetDefaultProperties() { return *m_DefaultProperties; }
    const std::string& GetFallbackName() const { return m_FallbackName; }
    void SetFallbackName(const std::string& name) { m_FallbackName = name; }
    std::vector<std::pair<std::string, std::string>>& GetDependencies() { return m_Dependencies; }
    // Instance IDs of the fallback and dependency shaders found.
    const std::vector<int>& GetDependentShaders() const { return m_DependentShaders; }
    void AddDependentShader(int instanceID) { m_DependentShaders.push_back(instanceID); }

private:
    std::vector<std::unique_ptr<SubShader>> m_SubShaders;
    int m_PathSubShaders[kRenderPathCount];
    int m_RenderQueue = 2000;
    int m_MaximumLOD = -1; // -1: the global maximum
    bool m_IgnoresProjector = false;
    std::unique_ptr<PropertySheet> m_DefaultProperties;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
    std::vector<int> m_DependentShaders;
};

// A render queue from a "Queue" tag value: "Background" 1000, "Geometry" 2000, "AlphaTest" 2450, "Transparent"
// 3000, "Overlay" 4000, any case, optionally followed by a signed offset ("Transparent+1"). False when no name
// fits.
bool ParseRenderQueue(const std::string& text, int& queue);
} // namespace ShaderKit
