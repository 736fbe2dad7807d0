#pragma once
#include <cstdint>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Matrix4x4f.h"

class GfxDevice;
struct ParserProperty;
struct Vector4f;

namespace ShaderKit
{
class PropertySheet;

// What one texture unit is set up with for a draw, filled by TexEnv::PrepareForDevice.
struct TexEnvSetup
{
    float matrix[16];
    float scaleOffset[4]; // scale x, scale y, offset x, offset y
    int textureID;
    int propertyID; // of the pass stage
    float mipBias;
    uint8_t dimensionAndTexGen; // dimension in the low four bits, generation mode in the high four
    uint8_t isIdentity;         // bit 0
};

// The run-time value of one texture property: the texture bound (or the default that stands in for it), the
// dimension the property requires, the texture matrix made from a placement (scale, offset, pivot, rotation) or
// taken from a matrix property, and the texture-coordinate generation mode. While it holds a texture object it is
// one of the texture's users, so that the texture's mip bias and UV scale reach it. Owned by a property sheet or
// by the built-in parameter block. Main thread only.
class TexEnv : public TextureUser
{
public:
    enum Dimension
    {
        kNone = 0,
        k1D = 1,
        k2D = 2,
        k3D = 3,
        kCube = 4,
        kAny = 5
    };
    enum PlacementComponent
    {
        kScaleX = 0,
        kScaleY,
        kOffsetX,
        kOffsetY,
        kPivotX,
        kPivotY,
        kRotation,
        kPlacementCount
    };

    TexEnv();
    TexEnv(const TexEnv& other) = default;
    TexEnv& operator=(const TexEnv& other) = default;

    // The defaults a shader's texture property declares.
    void InitFromParsedProperty(const ParserProperty& property);
    // Assigns a device texture of a dimension (0 = nothing assigned: the texture the default name resolves to is
    // used instead). UV scale and mip bias go back to 1 and 0.
    void AssignTexture(int textureID, int dimension);
    // Assigns a texture object with its UV scale and mip bias, and joins its users; null assigns nothing
    // (dimension 0). No dimension check: callers report a mismatch in their own words.
    void AssignTextureObject(Texture* texture);
    // As AssignTextureObject, reporting a texture whose dimension differs from the one required, and storing the
    // texture's texel-size vector in texelSize (left alone for null).
    void SetTexture(Texture* texture, Vector4f& texelSize);
    void SetTextureMipBias(float bias) override { m_MipBias = bias; }
    void SetTextureUVScale(float x, float y) override { SetUVScale(x, y); }
    void SetUVScale(float x, float y);
    void SetMipBias(float bias) { m_MipBias = bias; }

    // The placement setters recompute the matrix. Scale and offset within 1e-6 of neutral become exactly
    // neutral and, like a rotation below 1e-6, keep the identity flag; other values clear it.
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetPivot(float x, float y);
    void SetRotation(float degrees);
    // Component numbers as PlacementComponent. With no rotation only the scale and offset elements are written.
    void SetPlacementComponent(int component, float value);
    void SetMatrix(const Matrix4x4f& matrix);
    void SetIdentity();
    void SetTexGen(int mode) { m_TexGen = mode; }
    void SetMatrixName(int nameID) { m_MatrixName = nameID; }
    void ClearIdentityFlag() { m_IsIdentity = false; }

    // Fills the unit set-up for a pass stage: the texture in use (the built-in default of the required dimension
    // when there is none), the matrix (from the sheet's matrix property when one is named) scaled by the UV scale,
    // placement, generation mode and mip bias. The environment itself is unchanged.
    void PrepareForDevice(int stagePropertyID, const PropertySheet* sheet, TexEnvSetup& setup) const;
    static void ApplyToUnit(GfxDevice& device, int unit, const TexEnvSetup& setup);
    // 3D and cube textures need device capabilities this device lacks.
    static bool IsDimensionSupported(int dimension);

    bool HasTexture() const { return m_TextureIDInUse != 0; }
    int GetAssignedDimension() const { return m_AssignedDimension; }
    int GetRequiredDimension() const { return m_RequiredDimension; }
    void SetRequiredDimension(int dimension) { m_RequiredDimension = dimension; }
    int GetAssignedTextureID() const { return m_AssignedTextureID; }
    int GetTextureIDInUse() const { return m_TextureIDInUse; }
    int GetTexGen() const { return m_TexGen; }
    int GetDefaultName() const { return m_DefaultName; }
    int GetMatrixName() const { return m_MatrixName; }
    bool IsIdentity() const { return m_IsIdentity; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    float GetPlacement(int component) const { return m_Placement[component]; }
    float GetMipBias() const { return m_MipBias; }

private:
    void RecomputeMatrix();

    int m_AssignedDimension = kNone;
    int m_RequiredDimension = kAny;
    int m_AssignedTextureID = 0;
    int m_TextureIDInUse = 0;
    float m_UVScale[2] = {1.0F, 1.0F};
    float m_MipBias = 0.0F;
    Matrix4x4f m_Matrix;
    int m_MatrixName = -1;
    float m_Placement[kPlacementCount] = {1.0F, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
    bool m_IsIdentity = true;
    int m_TexGen = 0;
    int m_DefaultName = -1;
};

// Names of dimensions in messages: "NONE", "1D", "2D", "3D", "cubemap", "any".
const char* TextureDimensionName(int dimension);
// A texture's texel-size vector: its texel size x and y, then its GL (power-of-two) width and height.
Vector4f TexelSizeVector(const Texture& texture);
} // namespace ShaderKit
