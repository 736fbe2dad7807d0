/*
 * Maps shader names to shader objects for lookups by name. The serialized side maps each shader to
 * one name; after a read or an AddShader, a multimap from name to shaders is rebuilt from it, so
 * one name can lead to several shaders. FindShader first tries the exact name, then translates an
 * old built-in name through a fixed table. FindShaderByName wraps this for the parser and saves
 * and restores the parser's current shader name around the lookup.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include "External/shaderkit/Library/ParseShaderText.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Shader.h"

OXBEL_IMPLEMENT_CLASS(ScriptMapper)

namespace
{
// Names of built-in shaders of older data and the names they have now.
const char* const kOldShaderNames[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
};
} // namespace

// Each shader has one name, but several shaders may share a name, which is why the name side is a
// multimap.
void NameToObjectMap::RebuildNameToObject()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(name, shader);
}

ScriptMapper& ScriptMapper::Get()
{
    return GetScriptMapper();
}

ScriptMapper* ScriptMapper::Find()
{
    return GetScriptMapperPtr();
}

Shader* ScriptMapper::FindShaderExactly(const std::string& name)
{
    // References that resolve to null are skipped. The first valid shader is taken, and any later
    // one not hidden as engine-internal replaces it. For example, with entries A (internal), B and
    // C, the result is C.
    Shader* result = nullptr;
    auto range = m_Shaders.m_NameToObject.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Shader* shader = entry->second;
        if (!shader)
            continue;
        if (!result || (shader->GetHideFlags() & kHiddenEngineInternal) != kHiddenEngineInternal)
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindShader(const std::string& name)
{
    // The old-name table is used only when the exact name finds nothing.
    if (Shader* shader = FindShaderExactly(name))
        return shader;
    // The first matching old name decides: its current name's result is returned even when that
    // result is null, and no further entries are tried.
    for (const auto& names : kOldShaderNames)
        if (name == names[0])
            return FindShaderExactly(names[1]);
    return nullptr;
}

ShaderKit::IntShader* ScriptMapper::FindShaderByName(const std::string& name, int* outInstanceID)
{
    // The lookup may load and parse another shader, which changes the parser's current name, so it
    // is saved here and restored after.
    const std::string parsedName = GetParsedShaderName();
    ScriptMapper* mapper = Find();
    // Without a mapper the result is null and the ID is 0.
    Shader* shader = mapper ? mapper->FindShader(name) : nullptr;
    SetParsedShaderName(parsedName);
    if (outInstanceID)
        *outInstanceID = shader ? shader->GetInstanceID() : 0;
    return shader ? shader->GetRuntimeShader() : nullptr;
}

bool ScriptMapper::RemoveShader(const Shader& shader)
{
    const int instanceID = shader.GetInstanceID();
    bool changed = false;
    for (auto entry = m_Shaders.m_NameToObject.begin(); entry != m_Shaders.m_NameToObject.end();)
    {
        // Entries are matched by instance ID, so every name entry of this shader is removed.
        if (entry->second.GetInstanceID() == instanceID)
        {
            entry = m_Shaders.m_NameToObject.erase(entry);
            changed = true;
        }
        else
            ++entry;
    }
    // The erase is written first so that it runs even when the loop has already changed the table.
    changed = m_Shaders.m_ObjectToName.erase(PPtr<Shader>(&shader)) > 0 || changed;
    return changed;
}

void ScriptMapper::AddShader(const std::string& name, Shader* shader)
{
    // A shader already present has its name replaced; the whole name side is then rebuilt from the
    // object side.
    m_Shaders.m_ObjectToName[PPtr<Shader>(shader)] = name;
    m_Shaders.RebuildNameToObject();
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Reading rebuilds the name side inside NameToObjectMap::Transfer.
    transfer.Transfer(m_Shaders, "m_Shaders");
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)
