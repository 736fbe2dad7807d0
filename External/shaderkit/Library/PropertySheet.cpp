// Stores shader property values in four maps keyed by property name ID, and keeps each texture
// property's environment together with a pointer to its texel-size vector. Assigning a texture
// runs AssignTexture, then any placement setters, then FinishTextureAssignment, which writes the
// texel size and checks the dimension. The texel-size pointer points into m_Vectors or the
// built-in vectors. std::map nodes do not move on insert, so the pointer stays usable until that
// map is replaced, which is why CopyFrom rebuilds it.
#define OXBEL_LOG_FILE "External/shaderkit/Library/properties"
#include "External/shaderkit/Library/PropertySheet.h"

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ShaderKit
{
PropertySheet::PropertySheet() = default;

PropertySheet::~PropertySheet() = default;

// Components outside 0..3 are ignored.
void PropertySheet::SetVectorComponent(int nameID, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    m_Vectors[nameID].GetPtr()[component] = value;
}

const float* PropertySheet::FindFloat(int nameID) const
{
    auto found = m_Floats.find(nameID);
    return found != m_Floats.end() ? &found->second : nullptr;
}

const Vector4f* PropertySheet::FindVector(int nameID) const
{
    auto found = m_Vectors.find(nameID);
    return found != m_Vectors.end() ? &found->second : nullptr;
}

const Matrix4x4f* PropertySheet::GetMatrix(int nameID) const
{
    auto found = m_Matrices.find(nameID);
    return found != m_Matrices.end() ? &found->second : nullptr;
}

bool PropertySheet::HasProperty(int nameID) const
{
    return m_Floats.count(nameID) || m_Vectors.count(nameID) || m_Matrices.count(nameID) || m_Textures.count(nameID);
}

TexEnv* PropertySheet::GetTexEnv(int nameID) const
{
    auto found = m_Textures.find(nameID);
    return found != m_Textures.end() ? found->second.texEnv.get() : nullptr;
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(int nameID)
{
    // operator[] makes an entry with no environment and no texel-size pointer, and the environment
    // is made right here, so every texture entry reached through this path has one.
    TextureProperty& property = m_Textures[nameID];
    if (!property.texEnv)
        property.texEnv = std::make_unique<TexEnv>();
    return property;
}

TexEnv& PropertySheet::GetOrCreateTexEnv(int nameID)
{
    return *GetOrCreateTextureProperty(nameID).texEnv;
}

// The "<name>_TexelSize" vector of a texture property: a built-in vector when the name is one, else a vector of
// this sheet (1, 1, 0, 0 unless it exists already).
Vector4f* PropertySheet::EnsureTexelSize(int nameID, TextureProperty& property)
{
    if (property.texelSize)
        return property.texelSize;
    // Example: a property named _MainTex looks for _MainTex_TexelSize, first among the built-in
    // vectors. When it is not built in, try_emplace keeps an existing vector of that name rather
    // than resetting it to 1, 1, 0, 0.
    const std::string name = ShaderPropertyName::GetName(nameID) + "_TexelSize";
    int builtinIndex = 0;
    if (BuiltinShaderParams::FindVector(name, &builtinIndex))
        property.texelSize = &GetBuiltinShaderParams().vectors[builtinIndex];
    else
        property.texelSize =
            &m_Vectors.try_emplace(ShaderPropertyName::Init(name), 1.0F, 1.0F, 0.0F, 0.0F).first->second;
    return property.texelSize;
}

void PropertySheet::SetTexture(int nameID, Texture* texture)
{
    TextureProperty& property = AssignTexture(nameID, texture);
    FinishTextureAssignment(nameID, property, texture);
}

void PropertySheet::SetTextureWithPlacement(int nameID, Texture* texture, const float scale[2], const float offset[2],
                                            const float pivot[2], float degrees)
{
    TextureProperty& property = AssignTexture(nameID, texture);
    TexEnv& env = *property.texEnv;
    env.SetOffset(offset[0], offset[1]);
    env.SetScale(scale[0], scale[1]);
    env.SetPivot(pivot[0], pivot[1]);
    env.SetRotation(degrees);
    FinishTextureAssignment(nameID, property, texture);
}

PropertySheet::TextureProperty& PropertySheet::AssignTexture(int nameID, Texture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    property.texEnv->AssignTextureObject(texture);
    // Dropping the pointer leaves the companion vector itself in m_Vectors.
    if (!texture)
        property.texelSize = nullptr;
    return property;
}

// The texel-size companion and the dimension check, once the texture and any placement are in place.
void PropertySheet::FinishTextureAssignment(int nameID, TextureProperty& property, Texture* texture)
{
    if (!texture)
        return;
    *EnsureTexelSize(nameID, property) = TexelSizeVector(*texture);
    const int required = property.texEnv->GetRequiredDimension();
    if (required != TexEnv::kAny && texture->GetDimension() != required)
        ErrorString(Format("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                           TextureDimensionName(texture->GetDimension()), TextureDimensionName(required),
                           ShaderPropertyName::GetName(nameID).c_str()));
}

void PropertySheet::SetTexturePlacementComponent(int nameID, int component, float value)
{
    GetOrCreateTexEnv(nameID).SetPlacementComponent(component, value);
}

void PropertySheet::SetTextureRotation(int nameID, float degrees)
{
    GetOrCreateTexEnv(nameID).SetRotation(degrees);
}

void PropertySheet::CopyFrom(const PropertySheet& other)
{
    m_Floats = other.m_Floats;
    m_Vectors = other.m_Vectors;
    m_Matrices = other.m_Matrices;
    // Texture entries are cleared only after the vector map is replaced, since their old
    // texel-size pointers may point into the replaced map.
    m_Textures.clear();
    for (const auto& [nameID, source] : other.m_Textures)
    {
        TextureProperty& copy = m_Textures[nameID];
        copy.texEnv = std::make_unique<TexEnv>(*source.texEnv);
        // Vectors were copied first, so EnsureTexelSize usually finds the copied _TexelSize entry.
        // The source value is then written over it either way. A built-in companion gets the value
        // written into the shared built-in vector.
        if (source.texelSize)
            *EnsureTexelSize(nameID, copy) = *source.texelSize;
    }
}
} // namespace ShaderKit
