#pragma once
#include <map>
#include <memory>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/ListNode.h"

class Shader;
class Texture;
struct VertexChannelMap;
namespace ShaderKit
{
class PropertySheet;
}

// A shader property name as stored in files: the name text; in memory its property name ID, which orders maps.
struct FastPropertyName
{
    int index = -1;

    bool operator<(const FastPropertyName& other) const { return index < other.index; }
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The stored placement and texture of one texture property. Pivot and rotation exist only at run time.
struct OxbelTexEnv
{
    Vector2f m_Scale{1.0F, 1.0F};
    Vector2f m_Offset{0.0F, 0.0F};
    Vector2f pivot{0.0F, 0.0F};
    float rotation = 0.0F; // degrees
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "OxbelTexEnv"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The property values a material stores in its file, by property name ID (one entry per name and map).
struct OxbelPropertySheet
{
    typedef std::map<FastPropertyName, OxbelTexEnv> TexEnvs;
    typedef std::map<FastPropertyName, float> Floats;
    typedef std::map<FastPropertyName, ColorRGBAf> Colors; // also vector properties

    TexEnvs m_TexEnvs;
    Floats m_Floats;
    Colors m_Colors;

    static const char* GetTypeString() { return "OxbelPropertySheet"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A shader bound to property values. Keeps the stored values (saved with the asset) and the runtime sheet the
// passes read: the shader's defaults overlaid with the stored values, built on first use and dropped whenever it
// may be stale (load, reset, engine shutdown). A null shader stands for the built-in default shader. Owned by its
// asset file, or by the renderer it was instantiated for; main thread only (reading may run on the loading thread
// and touches only the stored values).
class Material : public NamedObject
{
    OXBEL_DECLARE_CLASS(Material, NamedObject)
    DECLARE_OBJECT_SERIALIZE(Material)
    Material(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Material() override;

    // Drops the runtime sheet, so that the next use rebuilds it from the (new) stored values.
    void DidLoad(int mode) override;
    // The stored values become the shader's defaults; the runtime sheet is rebuilt.
    void Reset() override;

    Shader* GetShader() const;
    void SetShader(Shader* shader);
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    // Deletes the runtime sheet and leaves the shader's user list.
    void ClearProperties();
    // The runtime sheet, built when needed.
    const ShaderKit::PropertySheet& GetProperties();

    int GetPassCount();
    int GetRenderQueue();
    bool HasProperty(int nameID);
    // (0, 0, 0, 0) when the runtime sheet has no such vector.
    ColorRGBAf GetColor(int nameID);
    // The stored texture of the name, null when none (the shader's defaults do not count).
    Texture* GetTexture(int nameID) const;

    // Setters change the stored value only when it is stored already, and always the runtime sheet: a value that
    // is not stored lasts until the next rebuild.
    void SetFloat(int nameID, float value);
    void SetColor(int nameID, const ColorRGBAf& color);
    // component 0..3.
    void SetColorComponent(int nameID, int component, float value);
    void SetTexture(int nameID, Texture* texture);
    // component 0, 1: scale x, y; 2, 3: offset x, y.
    void SetTextureMatrixComponent(int nameID, int component, float value);
    void SetTextureScalar(int nameID, float degrees);

    // Applies a pass of the shader's first subshader with the runtime sheet; its vertex channels, or null for a
    // pass that draws nothing itself. pass must be below GetPassCount.
    const VertexChannelMap* SetPass(int pass);
    // The same with a shader and subshader of the caller's choice (render loops, skybox).
    const VertexChannelMap* SetPassWithShader(int pass, Shader* shader, int subShaderIndex);

    const OxbelPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    OxbelPropertySheet& GetSavedPropertiesForEditing() { return m_SavedProperties; }
    // The renderer this material was instantiated for; 0 for a shared material.
    int GetOwner() const { return m_Owner; }

    // A new material of the shader (not null) with its default properties, named after it.
    static Material* CreateMaterial(Shader& shader, int hideFlags);
    // The renderer's own copy of a material (" (Instance)" appended to the name), made once: a material the owner
    // already owns is returned as it is. A null material is replaced by the built-in "Default-Diffuse.mat".
    static Material* GetInstantiatedMaterial(Material* material, const Object* owner);
    // The material renderers without one draw with: the built-in "Default-Diffuse.mat" when the data has it, else a
    // hidden material of the default shader made on first use.
    static Material* GetDefaultMaterial();

private:
    void BuildProperties();
    ShaderKit::PropertySheet& GetWritableProperties();
    void ApplySavedValues(ShaderKit::PropertySheet& sheet);
    void AddShaderDefaults(const ShaderKit::PropertySheet& defaults);
    static Material* CreateEmpty();

    PPtr<Shader> m_Shader;
    std::unique_ptr<ShaderKit::PropertySheet> m_Properties;
    int m_RenderQueue = 2000;
    int m_Owner = 0;
    OxbelPropertySheet m_SavedProperties;
    ListNode m_ShaderUserNode;
};
