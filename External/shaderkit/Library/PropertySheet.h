#pragma once
#include <map>
#include <memory>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

class Texture;

namespace ShaderKit
{
class TexEnv;

// The float, vector, matrix and texture values of shader properties by property name ID, held by a material, a
// shader's defaults or the global shader state. Every texture property has a texture environment and, once a
// texture was assigned, a "<name>_TexelSize" companion vector (texel size x, y, GL width, height). Owns its
// environments. Main thread only.
class PropertySheet
{
public:
    struct TextureProperty
    {
        std::unique_ptr<TexEnv> texEnv;
        // Points into this sheet's vectors or into the built-in vectors (never owned); null when none.
        Vector4f* texelSize = nullptr;
    };
    typedef std::map<int, float> Floats;
    typedef std::map<int, Vector4f> Vectors;
    typedef std::map<int, Matrix4x4f> Matrices;
    typedef std::map<int, TextureProperty> Textures;

    PropertySheet();
    ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int nameID, float value) { m_Floats[nameID] = value; }
    void SetVector(int nameID, float x, float y, float z, float w) { m_Vectors[nameID] = Vector4f(x, y, z, w); }
    // A missing vector is made of zeros first.
    void SetVectorComponent(int nameID, int component, float value);
    void SetMatrix(int nameID, const Matrix4x4f& matrix) { m_Matrices[nameID] = matrix; }
    const float* FindFloat(int nameID) const;
    const Vector4f* FindVector(int nameID) const;
    const Matrix4x4f* GetMatrix(int nameID) const;
    bool HasProperty(int nameID) const;
    TexEnv* GetTexEnv(int nameID) const;
    // The environment of the ID, made (with no texel-size vector) when missing.
    TexEnv& GetOrCreateTexEnv(int nameID);
    // Assigns a texture object to the property's environment, made when missing, and writes the texture's
    // texel-size vector into "<name>_TexelSize"; null assigns nothing and forgets the companion. A texture of
    // another dimension than the property's is reported and assigned all the same.
    void SetTexture(int nameID, Texture* texture);
    // SetTexture with the placement (offset, scale, rotation pivot, rotation in degrees) set through the
    // environment's setters before the texel size and the dimension check.
    void SetTextureWithPlacement(int nameID, Texture* texture, const float scale[2], const float offset[2],
                                 const float pivot[2], float degrees);
    void SetTexturePlacementComponent(int nameID, int component, float value);
    void SetTextureRotation(int nameID, float degrees);
    // Copies another sheet into this new, empty one (environments are copied, companions set up again).
    void CopyFrom(const PropertySheet& other);

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Matrices& GetMatrices() const { return m_Matrices; }
    const Textures& GetTextures() const { return m_Textures; }

private:
    TextureProperty& GetOrCreateTextureProperty(int nameID);
    TextureProperty& AssignTexture(int nameID, Texture* texture);
    void FinishTextureAssignment(int nameID, TextureProperty& property, Texture* texture);
    Vector4f* EnsureTexelSize(int nameID, TextureProperty& property);

    Floats m_Floats;
    Vectors m_Vectors;
    Matrices m_Matrices;
    Textures m_Textures;
};
} // namespace ShaderKit
