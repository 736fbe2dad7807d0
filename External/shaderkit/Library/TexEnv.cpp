// Implements the run-time value of a texture property. A shader declaration initialises it with
// InitFromParsedProperty. Material changes then assign textures, falling back to whatever the
// default name resolves to, and move the placement that the texture matrix is built from. Per
// draw, PrepareForDevice fills a TexEnvSetup, and ApplyToUnit passes it to the device and the
// built-in parameter block. m_IsIdentity tells the device it can skip the transform, and setters
// that make the matrix non-neutral clear it.
#define OXBEL_LOG_FILE "External/shaderkit/Library/texenv"
#include "External/shaderkit/Library/TexEnv.h"

#include <cmath>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ParserShader.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Utilities/LogAssert.h"

namespace ShaderKit
{
namespace
{
// Placement values within this distance of neutral count as neutral and leave the identity flag
// alone.
const float kNeutralEpsilon = 1e-6F;

// The environment a default texture name stands for: a built-in texture, or the global sheet's property.
const TexEnv* ResolveDefaultName(int nameID)
{
    if (nameID == -1)
        return nullptr;
    // A built-in texture name indexes the built-in block's textures. An index past its count, or
    // any other built-in name, resolves to nothing, and ordinary names are looked up in the global
    // sheet.
    if (ShaderPropertyName::IsBuiltinTexture(nameID))
    {
        int index = ShaderPropertyName::BuiltinIndex(nameID);
        return index < BuiltinShaderParams::kTextureCount ? &GetBuiltinShaderParams().textures[index] : nullptr;
    }
    if (ShaderPropertyName::IsBuiltin(nameID))
        return nullptr;
    return GetGlobalProperties().GetTexEnv(nameID);
}
} // namespace

const char* TextureDimensionName(int dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "unknown";
}

TexEnv::TexEnv()
{
    SetIdentity();
}

void TexEnv::InitFromParsedProperty(const ParserProperty& property)
{
    m_DefaultName = ShaderPropertyName::Init(property.defaultTextureName);
    m_MatrixName = property.matrixName.empty() ? -1 : ShaderPropertyName::Init(property.matrixName);
    m_AssignedTextureID = 0;
    m_TextureIDInUse = 0;
    m_Matrix.SetIdentity();
    m_Placement[kScaleX] = m_Placement[kScaleY] = 1.0F;
    for (int i = kOffsetX; i < kPlacementCount; ++i)
        m_Placement[i] = 0.0F;
    // A declared matrix name starts the environment as non-identity, since its matrix comes from
    // that property at draw time.
    m_IsIdentity = property.matrixName.empty();
    m_UVScale[0] = m_UVScale[1] = 1.0F;
    m_MipBias = 0.0F;
    m_TexGen = property.texGenMode;
    // Assigned starts equal to required, so before any assignment PrepareForDevice and the stage
    // binder see the declared dimension.
    m_AssignedDimension = m_RequiredDimension = property.dimension;
}

void TexEnv::AssignTexture(int textureID, int dimension)
{
    m_AssignedTextureID = textureID;
    m_AssignedDimension = dimension;
    m_TextureIDInUse = textureID;
    if (textureID == 0)
    {
        const TexEnv* fallback = ResolveDefaultName(m_DefaultName);
        // The fallback's in-use ID is copied at this moment, and later changes to the fallback are
        // not followed. The self check stops a property whose default name resolves to itself from
        // copying its own ID.
        m_TextureIDInUse = fallback && fallback != this ? fallback->m_TextureIDInUse : 0;
    }
    m_UVScale[0] = m_UVScale[1] = 1.0F;
    m_MipBias = 0.0F;
}

void TexEnv::AssignTextureObject(Texture* texture)
{
    // The environment leaves the previous texture's user list before it can join the new one's.
    ListNode::RemoveFromList(m_TextureNode);
    if (!texture)
    {
        AssignTexture(0, kNone);
        return;
    }
    // AssignTexture resets UV scale and mip bias, so the texture's own values have to be set after
    // it.
    AssignTexture(texture->GetTextureID(), texture->GetDimension());
    SetUVScale(texture->GetUVScaleX(), texture->GetUVScaleY());
    m_MipBias = texture->GetSettings().m_MipBias;
    texture->AddUser(*this);
}

void TexEnv::SetTexture(Texture* texture, Vector4f& texelSize)
{
    // A mismatch is only reported and the texture is still assigned. Example: a 2D texture on a
    // cube property logs "Error assigning 2D texture to cubemap texture property..." and binds
    // anyway.
    if (texture && m_RequiredDimension != kAny && texture->GetDimension() != m_RequiredDimension)
        ErrorString(Format("Error assigning %s texture to %s texture property: Dimensions must match",
                           TextureDimensionName(texture->GetDimension()), TextureDimensionName(m_RequiredDimension)));
    AssignTextureObject(texture);
    if (texture)
        texelSize = TexelSizeVector(*texture);
}

Vector4f TexelSizeVector(const Texture& texture)
{
    return Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(), static_cast<float>(texture.GetGLWidth()),
                    static_cast<float>(texture.GetGLHeight()));
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
}

void TexEnv::SetScale(float x, float y)
{
    // Both components must be near neutral to snap. Example: SetScale(1.0000005, 1) becomes
    // exactly (1, 1) and keeps the flag, while SetScale(2, 1) clears it.
    if (std::fabs(x - 1.0F) < kNeutralEpsilon && std::fabs(y - 1.0F) < kNeutralEpsilon)
        x = y = 1.0F;
    else
        m_IsIdentity = false;
    m_Placement[kScaleX] = x;
    m_Placement[kScaleY] = y;
    RecomputeMatrix();
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) < kNeutralEpsilon && std::fabs(y) < kNeutralEpsilon)
        x = y = 0.0F;
    else
        m_IsIdentity = false;
    m_Placement[kOffsetX] = x;
    m_Placement[kOffsetY] = y;
    RecomputeMatrix();
}

void TexEnv::SetPivot(float x, float y)
{
    // The pivot never clears the flag. With scale 1 and no rotation it cancels out of the
    // translation, so it moves nothing.
    m_Placement[kPivotX] = x;
    m_Placement[kPivotY] = y;
    RecomputeMatrix();
}

void TexEnv::SetRotation(float degrees)
{
    m_Placement[kRotation] = degrees;
    // The exact angle is stored even when it counts as neutral for the flag.
    if (std::fabs(degrees) >= kNeutralEpsilon)
        m_IsIdentity = false;
    RecomputeMatrix();
}

void TexEnv::SetPlacementComponent(int component, float value)
{
    if (component < 0 || component >= kPlacementCount)
        return;
    m_Placement[component] = value;
    // Any write, neutral or not, clears the identity flag.
    m_IsIdentity = false;
    if (m_Placement[kRotation] != 0.0F)
    {
        RecomputeMatrix();
        return;
    }
    m_Matrix.Get(0, 0) = m_Placement[kScaleX];
    m_Matrix.Get(1, 1) = m_Placement[kScaleY];
    m_Matrix.Get(0, 3) = m_Placement[kOffsetX];
    m_Matrix.Get(1, 3) = m_Placement[kOffsetY];
}

void TexEnv::SetMatrix(const Matrix4x4f& matrix)
{
    m_Matrix = matrix;
    // An explicit matrix drops the matrix name, so PrepareForDevice uses this matrix and not a
    // sheet property.
    m_MatrixName = -1;
    m_IsIdentity = false;
}

void TexEnv::SetIdentity()
{
    m_MatrixName = -1;
    m_Matrix.SetIdentity();
    m_IsIdentity = true;
    m_Placement[kScaleX] = m_Placement[kScaleY] = 1.0F;
    for (int i = kOffsetX; i < kPlacementCount; ++i)
        m_Placement[i] = 0.0F;
}

void TexEnv::RecomputeMatrix()
{
    const float sx = m_Placement[kScaleX], sy = m_Placement[kScaleY];
    const float px = m_Placement[kPivotX], py = m_Placement[kPivotY];
    float c = 1.0F, s = 0.0F;
    if (m_Placement[kRotation] != 0.0F)
    {
        // Degrees to radians. A rotation of exactly 0 skips the trigonometry and keeps c = 1, s =
        // 0.
        const float radians = m_Placement[kRotation] * 2.0F * 3.14159265358979F / 360.0F;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    Matrix4x4f& m = m_Matrix;
    m.SetIdentity();
    m.Get(0, 0) = sx * c;
    m.Get(1, 0) = -sx * s;
    m.Get(0, 1) = sy * s;
    m.Get(1, 1) = sy * c;
    // The translation holds the pivot in place. Example: scale (2, 2), pivot (0.5, 0.5), no
    // rotation and no offset give x translation 0.5 - 0.5*2 = -0.5, so u = 0.5 still maps to 0.5.
    m.Get(0, 3) = px + m_Placement[kOffsetX] - px * sx * c - py * sy * s;
    m.Get(1, 3) = py + m_Placement[kOffsetY] + px * sx * s - py * sy * c;
}

void TexEnv::PrepareForDevice(int stagePropertyID, const PropertySheet* sheet, TexEnvSetup& setup) const
{
    int dimension = m_AssignedDimension;
    int textureID = m_TextureIDInUse;
    if (textureID == 0)
    {
        // With no texture in use, the built-in default for the required dimension is bound, and an
        // unset or "any" assigned dimension becomes 2D.
        textureID = GetBuiltinDefaultTexture(m_RequiredDimension);
        if (dimension == kNone || dimension == kAny)
            dimension = k2D;
    }
    setup.propertyID = stagePropertyID;
    setup.textureID = textureID;
    // A built-in matrix name (a clip or lightmap matrix the engine keeps up to date) reads the engine's value.
    const Matrix4x4f* matrix = &m_Matrix;
    // A built-in index past the block's count keeps the environment's own matrix. So does a named
    // sheet matrix that the sheet lacks.
    if (ShaderPropertyName::IsBuiltinMatrix(m_MatrixName))
    {
        const int builtin = ShaderPropertyName::BuiltinIndex(m_MatrixName);
        if (builtin < BuiltinShaderParams::kMatrixCount)
            matrix = &GetBuiltinShaderParams().matrices[builtin];
    }
    else if (m_MatrixName != -1 && sheet && sheet->GetMatrix(m_MatrixName))
        matrix = sheet->GetMatrix(m_MatrixName);
    // Any matrix name makes the set-up non-identity, even when the environment's own matrix ends
    // up being used.
    bool isIdentity = m_IsIdentity && m_MatrixName == -1;
    for (int i = 0; i < 16; ++i)
        setup.matrix[i] = (*matrix)[i];
    setup.scaleOffset[0] = m_Placement[kScaleX];
    setup.scaleOffset[1] = m_Placement[kScaleY];
    setup.scaleOffset[2] = m_Placement[kOffsetX];
    setup.scaleOffset[3] = m_Placement[kOffsetY];
    if (m_UVScale[0] != 1.0F || m_UVScale[1] != 1.0F)
    {
        isIdentity = false;
        // The UV scale multiplies elements 0, 4, 8, 12 by x and 1, 5, 9, 13 by y, and also the
        // placement scale. Example: UV scale (0.5, 1) halves those x elements and scaleOffset[0].
        for (int column = 0; column < 4; ++column)
        {
            setup.matrix[column * 4 + 0] *= m_UVScale[0];
            setup.matrix[column * 4 + 1] *= m_UVScale[1];
        }
        setup.scaleOffset[0] *= m_UVScale[0];
        setup.scaleOffset[1] *= m_UVScale[1];
    }
    // Both fields are masked to four bits, so a value above 15 loses its high bits.
    setup.dimensionAndTexGen = static_cast<uint8_t>((dimension & 0x0F) | ((m_TexGen & 0x0F) << 4));
    setup.isIdentity = isIdentity ? 1 : 0;
    setup.mipBias = m_MipBias;
}

void TexEnv::ApplyToUnit(GfxDevice& device, int unit, const TexEnvSetup& setup)
{
    const int dimension = setup.dimensionAndTexGen & 0x0F;
    device.SetTexture(unit, setup.textureID, dimension);
    // Only units 0 to 7 get a texture transform. Higher units still get their texture, placement
    // update and mip bias.
    if (unit < 8)
        device.SetTextureTransform(unit, dimension, setup.dimensionAndTexGen >> 4, (setup.isIdentity & 1) != 0,
                                   setup.matrix);
    // The placement is published under the stage's property ID, so shaders reading that texture's
    // scale-offset see it.
    GetBuiltinShaderParams().UpdateTexturePlacement(setup.propertyID, setup.scaleOffset);
    device.SetTextureBias(unit, setup.mipBias);
}

bool TexEnv::IsDimensionSupported(int dimension)
{
    if (dimension == k3D)
        return GetGraphicsCaps().has3DTexture;
    if (dimension == kCube)
        return GetGraphicsCaps().hasCubeMap;
    // Dimensions other than 3D and cube, including out-of-range values, count as supported.
    return true;
}
} // namespace ShaderKit
