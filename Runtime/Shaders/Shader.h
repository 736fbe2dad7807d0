#pragma once
#include <string>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Utilities/ListNode.h"

struct VertexChannelMap;
namespace ShaderKit
{
class IntShader;
class Pass;
class PropertySheet;
} // namespace ShaderKit

// A shader asset: its source text and the runtime shader parsed from it. A text that does not parse, or that has
// no subshader this device can draw, leaves the shader on the shared default runtime shader (magenta, culling
// off). Owned by its asset file; main thread, except construction on the loading thread.
class Shader : public TextAsset
{
    OXBEL_DECLARE_CLASS(Shader, TextAsset)
    DECLARE_OBJECT_SERIALIZE(Shader)
    Shader(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Shader() override;

    void DidLoad(int mode) override;
    // Stores the text, parses it and answers IsSupported.
    bool SetScript(const std::string& text, bool skipValidation) override;
    bool SetScript(const std::string& text) override { return SetScript(text, false); }
    // The name written in the text's "Shader" statement, not the asset name.
    const std::string& GetScriptName() const override { return m_ShaderName; }
    const char* GetName() const override { return m_ShaderName.c_str(); }

    // False while the shader runs on the default runtime shader.
    bool IsSupported() const;
    ShaderKit::IntShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // Applies a pass of a subshader with a property sheet; its vertex channels, or null. Both indices must be in
    // range (from the active subshader and its pass count).
    const VertexChannelMap* SetPass(int subShaderIndex, int passIndex, const ShaderKit::PropertySheet* sheet);
    // A new sheet with the shader's default property values, owned by the caller.
    ShaderKit::PropertySheet* CreatePropertySheet() const;
    // The first subshader whose tags hold the tag with the value; -1 when none.
    int FindSubShaderWithTag(int tagID, int valueID) const;
    // Links a material's node into the list of materials that use this shader; a shader that dies unlinks them all.
    void AddUser(ListNode& userNode) { ListNode::InsertBefore(m_Users, userNode); }
    ShaderKit::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderKit::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }

    // The shader every unusable shader draws with; made on first use, hidden as engine-internal.
    static Shader* GetDefault();
    // Engine shutdown: deletes the default runtime shader and stops the shader system. Shaders still alive must not
    // draw afterwards.
    static void CleanupClass();

private:
    void Parse();
    void FindShadowPasses();

    ShaderKit::IntShader* m_RuntimeShader;
    bool m_OwnsRuntimeShader = false; // false while it is the shared default runtime shader
    ShaderKit::Pass* m_ShadowCasterPass = nullptr;
    ShaderKit::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ShaderName;
    ListHead m_Users;
};

// The text of the built-in default shader.
extern const char* const kDefaultShaderSource;
