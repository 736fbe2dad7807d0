// Implements materials: a shader reference plus stored property values that are serialized with
// the asset, and a runtime property sheet built lazily from them. BuildProperties creates the
// sheet from the shader, overlays the stored values through ApplySavedValues and registers the
// material as a user of its stored shader. ClearProperties undoes both, and load, reset and shader
// changes call it so that the next getter rebuilds. Setters write the stored value where one
// exists and always write the runtime sheet. The static factories build empty, shader-based,
// per-owner and default materials on top of CreateEmpty.
#define OXBEL_LOG_FILE "Runtime/Shaders/Material"
#include "Runtime/Shaders/Material.h"

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubShader.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Material)

namespace
{
// Instance ID of the material GetDefaultMaterial last returned. It is kept as an ID rather than a
// pointer, so that once the ID no longer resolves to a Material, a material is found or made
// again.
int gDefaultMaterialID = 0;

// Wraps a property name ID as the key of the stored maps without going through the name text; only
// index is set.
FastPropertyName Name(int nameID)
{
    FastPropertyName name;
    name.index = nameID;
    return name;
}
} // namespace

// Files hold the name text and memory holds the ID: writing looks up the text of a set index, and
// reading turns the text back into an ID through ShaderPropertyName::Init.
template <class TransferFunction> void FastPropertyName::Transfer(TransferFunction& transfer)
{
    std::string name;
    if (!transfer.IsReading() && index != -1)
        name = ShaderPropertyName::GetName(index);
    transfer.Transfer(name, "name");
    if (transfer.IsReading())
        index = ShaderPropertyName::Init(name);
}

template <class TransferFunction> void OxbelTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

template <class TransferFunction> void OxbelPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

// Only the base fields, the shader and the stored values are written. The runtime sheet and render
// queue are rebuilt from them after loading.
template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader", 2);
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

IMPLEMENT_OBJECT_SERIALIZE(Material)

Material::Material(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_ShaderUserNode(this)
{
}

Material::~Material()
{
    // Leaves the shader's user list so that the shader keeps no node of a destroyed material.
    ListNode::RemoveFromList(m_ShaderUserNode);
}

void Material::DidLoad(int mode)
{
    Super::DidLoad(mode);
    ClearProperties();
}

void Material::Reset()
{
    Super::Reset();
    ClearProperties();
    m_SavedProperties = OxbelPropertySheet();
    // AddShaderDefaults only adds missing names, so the stored sheet is emptied first; that way
    // every entry takes the current shader's default.
    AddShaderDefaults(GetShader()->GetRuntimeShader()->GetDefaultProperties());
    BuildProperties();
}

Shader* Material::GetShader() const
{
    Shader* shader = m_Shader.Get();
    // A null or unresolvable shader reference falls back to the default shader, so callers always
    // get a shader.
    return shader ? shader : Shader::GetDefault();
}

void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    // The stored values are kept; names the new shader does not declare simply stay unused until a
    // shader that declares them is set.
    ClearProperties();
}

void Material::ClearProperties()
{
    m_Properties.reset();
    ListNode::RemoveFromList(m_ShaderUserNode);
}

const ShaderKit::PropertySheet& Material::GetProperties()
{
    return GetWritableProperties();
}

ShaderKit::PropertySheet& Material::GetWritableProperties()
{
    // Built lazily: every getter and setter that touches the runtime sheet goes through here.
    if (!m_Properties)
        BuildProperties();
    return *m_Properties;
}

void Material::BuildProperties()
{
    m_Properties.reset();
    Shader* shader = GetShader();
    // The render queue is cached here, so GetRenderQueue is only current after a build.
    m_RenderQueue = shader->GetRuntimeShader()->GetRenderQueue();
    m_Properties.reset(shader->CreatePropertySheet());
    ApplySavedValues(*m_Properties);
    // Only a stored shader is told about this user; the default fallback used for a null reference
    // is not registered.
    if (Shader* stored = m_Shader.Get())
        stored->AddUser(m_ShaderUserNode);
}

// Stored values reach only the properties the shader declares; the others stay stored and unused.
void Material::ApplySavedValues(ShaderKit::PropertySheet& sheet)
{
    // Each setter below replaces an existing entry of the map being walked, which keeps the walk valid.
    for (const auto& [nameID, value] : sheet.GetFloats())
    {
        auto saved = m_SavedProperties.m_Floats.find(Name(nameID));
        if (saved != m_SavedProperties.m_Floats.end())
            sheet.SetFloat(nameID, saved->second);
    }
    for (const auto& [nameID, value] : sheet.GetVectors())
    {
        auto saved = m_SavedProperties.m_Colors.find(Name(nameID));
        if (saved != m_SavedProperties.m_Colors.end())
            sheet.SetVector(nameID, saved->second.r, saved->second.g, saved->second.b, saved->second.a);
    }
    for (const auto& [nameID, property] : sheet.GetTextures())
    {
        auto saved = m_SavedProperties.m_TexEnvs.find(Name(nameID));
        if (saved == m_SavedProperties.m_TexEnvs.end())
            continue;
        const OxbelTexEnv& env = saved->second;
        // Scale and offset are stored values, while pivot and rotation exist only at run time; all
        // four are handed over as two-float arrays.
        const float scale[2] = {env.m_Scale.x, env.m_Scale.y};
        const float offset[2] = {env.m_Offset.x, env.m_Offset.y};
        const float pivot[2] = {env.pivot.x, env.pivot.y};
        sheet.SetTextureWithPlacement(nameID, env.m_Texture.Get(), scale, offset, pivot, env.rotation);
    }
}

// Adds the shader's defaults that the stored sheet lacks; stored entries are never changed.
void Material::AddShaderDefaults(const ShaderKit::PropertySheet& defaults)
{
    for (const auto& [nameID, value] : defaults.GetFloats())
        m_SavedProperties.m_Floats.emplace(Name(nameID), value);
    for (const auto& [nameID, value] : defaults.GetVectors())
        m_SavedProperties.m_Colors.emplace(Name(nameID), ColorRGBAf(value.x, value.y, value.z, value.w));
    for (const auto& [nameID, property] : defaults.GetTextures())
    {
        // Scale comes from the matrix diagonal and offset from the last column. For example, a
        // matrix with (0,0)=2, (1,1)=3, (0,3)=0.5 and (1,3)=0.25 stores scale (2, 3) and offset
        // (0.5, 0.25), with no texture.
        const Matrix4x4f& matrix = property.texEnv->GetMatrix();
        OxbelTexEnv env;
        env.m_Scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
        env.m_Offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        m_SavedProperties.m_TexEnvs.emplace(Name(nameID), env);
    }
}

int Material::GetPassCount()
{
    // Called only for its side effect: it builds the sheet and its render queue before the pass
    // count is read.
    GetWritableProperties();
    const ShaderKit::IntShader& runtime = *GetShader()->GetRuntimeShader();
    // Only the first subshader is counted; a shader without subshaders has 0 passes.
    return runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
}

int Material::GetRenderQueue()
{
    // Builds first, so the queue is the one BuildProperties cached rather than the initial 2000.
    GetWritableProperties();
    return m_RenderQueue;
}

bool Material::HasProperty(int nameID)
{
    return GetWritableProperties().HasProperty(nameID);
}

ColorRGBAf Material::GetColor(int nameID)
{
    const Vector4f* value = GetWritableProperties().FindVector(nameID);
    return value ? ColorRGBAf(value->x, value->y, value->z, value->w) : ColorRGBAf(0, 0, 0, 0);
}

Texture* Material::GetTexture(int nameID) const
{
    // Reads only the stored map, so it needs no runtime sheet and can be const.
    auto saved = m_SavedProperties.m_TexEnvs.find(Name(nameID));
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Get() : nullptr;
}

void Material::SetFloat(int nameID, float value)
{
    auto saved = m_SavedProperties.m_Floats.find(Name(nameID));
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    GetWritableProperties().SetFloat(nameID, value);
}

void Material::SetColor(int nameID, const ColorRGBAf& color)
{
    auto saved = m_SavedProperties.m_Colors.find(Name(nameID));
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    GetWritableProperties().SetVector(nameID, color.r, color.g, color.b, color.a);
}

void Material::SetColorComponent(int nameID, int component, float value)
{
    // The range is checked before indexing the four floats of the stored colour.
    RETURN_VOID_IF(component < 0 || component > 3, "colour component %d must be between 0 and 3", component);
    auto saved = m_SavedProperties.m_Colors.find(Name(nameID));
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second.GetPtr()[component] = value;
    GetWritableProperties().SetVectorComponent(nameID, component, value);
}

void Material::SetTexture(int nameID, Texture* texture)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(Name(nameID));
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture;
    GetWritableProperties().SetTexture(nameID, texture);
}

void Material::SetTextureMatrixComponent(int nameID, int component, float value)
{
    RETURN_VOID_IF(component < 0 || component > 3, "texture matrix component %d must be between 0 and 3", component);
    auto saved = m_SavedProperties.m_TexEnvs.find(Name(nameID));
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Components 0 and 1 select scale, 2 and 3 select offset; bit 0 picks x or y. For example,
        // component 3 sets offset y.
        Vector2f& pair = component < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        pair[component & 1] = value;
    }
    GetWritableProperties().SetTexturePlacementComponent(nameID, component, value);
}

void Material::SetTextureScalar(int nameID, float degrees)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(Name(nameID));
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.rotation = degrees;
    GetWritableProperties().SetTextureRotation(nameID, degrees);
}

const VertexChannelMap* Material::SetPass(int pass)
{
    // Always uses subshader 0 of the material's own shader.
    return SetPassWithShader(pass, GetShader(), 0);
}

const VertexChannelMap* Material::SetPassWithShader(int pass, Shader* shader, int subShaderIndex)
{
    return shader->SetPass(subShaderIndex, pass, &GetWritableProperties());
}

Material* Material::CreateEmpty()
{
    // Reset fills the stored values from the default shader, since a new material has no shader
    // reference yet.
    Material* material = static_cast<Material*>(Produce(ClassID(Material), 0, nullptr, kCreateObjectDefault));
    material->Reset();
    // DidLoad drops the sheet that Reset built, so the first use rebuilds it.
    material->DidLoad(kDidLoadCreated);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = CreateEmpty();
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = &shader;
    // Only names the stored sheet lacks are added; entries already stored are kept.
    material->AddShaderDefaults(shader.GetRuntimeShader()->GetDefaultProperties());
    material->BuildProperties();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, const Object* owner)
{
    if (!material)
        material =
            static_cast<Material*>(GetBuiltinResourceManager().GetResource(ClassID(Material), "Default-Diffuse.mat"));
    // A missing owner counts as ID 0, the owner value of a shared material.
    const int ownerID = owner ? owner->GetInstanceID() : 0;
    // A material already belonging to this owner, or a shared one asked for without an owner, is
    // returned unchanged instead of copied again.
    if (!material || material->m_Owner == ownerID)
        return material;
    Material* copy = CreateEmpty();
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_Owner = ownerID;
    copy->m_SavedProperties = material->m_SavedProperties;
    // Without a source sheet to copy, the copy builds its own from its shader when first used (the sheet its
    // Reset made belongs to the default shader).
    copy->ClearProperties();
    if (!material->m_Properties)
        return copy;
    // The source's built sheet is copied along with its cached render queue, so the copy renders
    // the same without rebuilding.
    copy->m_Properties = std::make_unique<ShaderKit::PropertySheet>();
    copy->m_Properties->CopyFrom(*material->m_Properties);
    copy->m_RenderQueue = material->m_RenderQueue;
    // Registers the copy with its shader, as BuildProperties would have done.
    if (Shader* shader = copy->m_Shader.Get())
        shader->AddUser(copy->m_ShaderUserNode);
    return copy;
}

Material* Material::GetDefaultMaterial()
{
    // Reuses the remembered material while its ID still resolves to a Material.
    if (Material* material = DynamicCastByClassID<Material>(InstanceIDToObject(gDefaultMaterialID)))
        return material;
    // A renderer without a material draws like a new primitive: with the built-in diffuse material when the data
    // has one, else with the default shader.
    auto* material =
        static_cast<Material*>(GetBuiltinResourceManager().GetResource(ClassID(Material), "Default-Diffuse.mat"));
    if (!material)
    {
        material = CreateEmpty();
        material->SetHideFlags(kHiddenEngineInternal);
    }
    // Remembered by ID for the next call.
    gDefaultMaterialID = material->GetInstanceID();
    return material;
}
