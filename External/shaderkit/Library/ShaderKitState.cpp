/*
 * Holds the process-wide shader state in one function-local static and resolves shader property
 * values by name ID. InitShaderKit sets the state up once and is called by the accessors that need
 * the global sheet or the default environments. CleanupShaderKit drops the global sheet and the
 * name, tag and keyword registries, so the next such accessor sets them up again. The property
 * getters look in one order: built-in values for built-in IDs, then the given sheet, then the
 * global sheet, then a fixed default.
 */
#include "External/shaderkit/Library/ShaderKitState.h"

#include <climits>
#include <memory>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/ShaderTag.h"
#include "External/shaderkit/Library/ShaderTextureStageBinder.h"
#include "External/shaderkit/Library/TexEnv.h"

namespace
{
struct ShaderKitState
{
    bool isInitialized = false;
    int maximumLOD = INT_MAX;
    int fogMode = 0;
    std::unique_ptr<ShaderKit::PropertySheet> globalProperties;
    // Indexed by texture dimension 0..5; entry 0 requires no particular dimension.
    ShaderKit::TexEnv defaultTexEnvs[6];
    // Indexed by dimension; only entries 1..5 are ever set.
    int defaultTextures[6] = {};
};

ShaderKitState& GetState()
{
    static ShaderKitState state;
    return state;
}

// The built-in value index of a name ID, or -1 when the ID is not built-in or its index is past `count`.
int BuiltinIndexWithin(int nameID, int count)
{
    // Example: a built-in ID with index 5 and a count of 4 gives -1.
    if (!ShaderPropertyName::IsBuiltin(nameID))
        return -1;
    int index = ShaderPropertyName::BuiltinIndex(nameID);
    return index < count ? index : -1;
}

bool Fits(const ShaderKit::TexEnv* env, int wantedDimension)
{
    return env && env->HasTexture() &&
           (wantedDimension == ShaderKit::TexEnv::kAny || env->GetAssignedDimension() == wantedDimension);
}

// The environment a default texture name resolves to: a built-in texture or the global sheet's property.
const ShaderKit::TexEnv* DefaultNameTexEnv(int defaultName)
{
    // Built-in texture names resolve to the built-in textures; other built-in IDs and -1 resolve
    // to nothing.
    if (ShaderPropertyName::IsBuiltinTexture(defaultName))
    {
        int index = BuiltinIndexWithin(defaultName, BuiltinShaderParams::kTextureCount);
        return index >= 0 ? &GetBuiltinShaderParams().textures[index] : nullptr;
    }
    if (defaultName == -1 || ShaderPropertyName::IsBuiltin(defaultName))
        return nullptr;
    return ShaderKit::GetGlobalProperties().GetTexEnv(defaultName);
}
} // namespace

void InitShaderKit()
{
    ShaderKitState& state = GetState();
    // Repeated calls do nothing until CleanupShaderKit clears the flag.
    if (state.isInitialized)
        return;
    state.isInitialized = true;
    // The binder is static, so the registered pointer stays valid after this function returns.
    static ShaderKit::ShaderTextureStageBinder stageBinder;
    SetTextureStageBinder(&stageBinder);
    state.maximumLOD = INT_MAX;
    state.globalProperties = std::make_unique<ShaderKit::PropertySheet>();
    for (int dimension = 0; dimension < 6; ++dimension)
    {
        state.defaultTexEnvs[dimension] = ShaderKit::TexEnv();
        state.defaultTexEnvs[dimension].AssignTexture(0, dimension);
        state.defaultTexEnvs[dimension].SetRequiredDimension(dimension == 0 ? ShaderKit::TexEnv::kAny : dimension);
    }
}

void CleanupShaderKit()
{
    ShaderKitState& state = GetState();
    state.globalProperties.reset();
    // Maximum LOD, fog mode and the default environments survive cleanup; the next InitShaderKit
    // resets the LOD and the default environments.
    state.isInitialized = false;
    ShaderPropertyName::Cleanup();
    ShaderTag::Cleanup();
    ShaderKeyword::Cleanup();
}

BuiltinShaderParams& GetBuiltinShaderParams()
{
    static BuiltinShaderParams params;
    return params;
}

namespace ShaderKit
{
PropertySheet& GetGlobalProperties()
{
    InitShaderKit();
    return *GetState().globalProperties;
}

TexEnv& GetDefaultTexEnv(int dimension)
{
    InitShaderKit();
    // Out-of-range dimensions use the kAny entry.
    return GetState().defaultTexEnvs[dimension >= 0 && dimension <= 5 ? dimension : TexEnv::kAny];
}

int GetGlobalMaximumShaderLOD()
{
    return GetState().maximumLOD;
}

void SetGlobalMaximumShaderLOD(int lod)
{
    GetState().maximumLOD = lod;
}

int GetGlobalFogMode()
{
    return GetState().fogMode;
}

void SetGlobalFogMode(int mode)
{
    GetState().fogMode = mode;
}

int GetBuiltinDefaultTexture(int dimension)
{
    // Dimensions outside 1..5 read the entry of dimension 2.
    return dimension >= 1 && dimension <= 5 ? GetState().defaultTextures[dimension] : GetState().defaultTextures[2];
}

void SetBuiltinDefaultTexture(int dimension, int textureID)
{
    if (dimension >= 1 && dimension <= 5)
        GetState().defaultTextures[dimension] = textureID;
}

float GetFloatProperty(const PropertySheet* sheet, int nameID)
{
    if (nameID == -1)
        return 0.0F;
    int builtin = BuiltinIndexWithin(nameID, BuiltinShaderParams::kVectorCount);
    // Built-in IDs never read the sheets. A built-in float is the x of its built-in vector, or 0
    // when its index is past kVectorCount.
    if (ShaderPropertyName::IsBuiltin(nameID))
        return builtin >= 0 ? GetBuiltinShaderParams().vectors[builtin].x : 0.0F;
    // A null sheet goes straight to the global sheet; with no value anywhere the result is 0.
    const float* value = sheet ? sheet->FindFloat(nameID) : nullptr;
    if (!value)
        value = GetGlobalProperties().FindFloat(nameID);
    return value ? *value : 0.0F;
}

Vector4f GetVectorProperty(const PropertySheet* sheet, int nameID)
{
    if (nameID == -1)
        return Vector4f();
    int builtin = BuiltinIndexWithin(nameID, BuiltinShaderParams::kVectorCount);
    if (ShaderPropertyName::IsBuiltin(nameID))
        return builtin >= 0 ? GetBuiltinShaderParams().vectors[builtin] : Vector4f();
    const Vector4f* value = sheet ? sheet->FindVector(nameID) : nullptr;
    if (!value)
        value = GetGlobalProperties().FindVector(nameID);
    return value ? *value : Vector4f();
}

Matrix4x4f GetMatrixProperty(const PropertySheet* sheet, int nameID)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    if (nameID == -1)
        return identity;
    // For -1, or with no value anywhere, the result is the identity matrix.
    int builtin = BuiltinIndexWithin(nameID, BuiltinShaderParams::kMatrixCount);
    if (ShaderPropertyName::IsBuiltin(nameID))
        return builtin >= 0 ? GetBuiltinShaderParams().matrices[builtin] : identity;
    const Matrix4x4f* value = sheet ? sheet->GetMatrix(nameID) : nullptr;
    if (!value)
        value = GetGlobalProperties().GetMatrix(nameID);
    return value ? *value : identity;
}

const TexEnv* FindTexEnv(const PropertySheet* sheet, int nameID)
{
    // A built-in ID that is not a texture, or whose index is past kTextureCount, finds nothing and
    // never reaches the sheets.
    if (ShaderPropertyName::IsBuiltin(nameID))
    {
        int builtin = BuiltinIndexWithin(nameID, BuiltinShaderParams::kTextureCount);
        return ShaderPropertyName::IsBuiltinTexture(nameID) && builtin >= 0
                   ? &GetBuiltinShaderParams().textures[builtin]
                   : nullptr;
    }
    if (nameID == -1)
        return nullptr;
    const TexEnv* env = sheet ? sheet->GetTexEnv(nameID) : nullptr;
    return env ? env : GetGlobalProperties().GetTexEnv(nameID);
}

void GetTexEnvDesc(const PropertySheet* sheet, int nameID, int& dimension, int& texGen)
{
    const TexEnv* env = FindTexEnv(sheet, nameID);
    dimension = env ? env->GetAssignedDimension() : -1;
    // Both outputs are -1 when no environment is found.
    texGen = env ? env->GetTexGen() : -1;
}

TexEnv& GetTexEnvProperty(const PropertySheet* sheet, int nameID, int wantedDimension)
{
    // Each candidate is returned only if it holds a texture of the wanted dimension, or any
    // texture for kAny. A built-in texture that fails goes straight to the default.
    if (ShaderPropertyName::IsBuiltinTexture(nameID))
    {
        int builtin = BuiltinIndexWithin(nameID, BuiltinShaderParams::kTextureCount);
        if (builtin >= 0 && Fits(&GetBuiltinShaderParams().textures[builtin], wantedDimension))
            return GetBuiltinShaderParams().textures[builtin];
    }
    else if (nameID != -1 && !ShaderPropertyName::IsBuiltin(nameID))
    {
        TexEnv* own = sheet ? sheet->GetTexEnv(nameID) : nullptr;
        if (Fits(own, wantedDimension))
            return *own;
        if (own)
        {
            // When the own environment fails, its default name is tried next. The const_cast lets
            // that environment be returned through the mutable reference.
            const TexEnv* fallback = DefaultNameTexEnv(own->GetDefaultName());
            if (Fits(fallback, wantedDimension))
                return const_cast<TexEnv&>(*fallback);
        }
        TexEnv* global = GetGlobalProperties().GetTexEnv(nameID);
        if (Fits(global, wantedDimension))
            return *global;
    }
    // Example: wanting dimension 3 when no candidate holds a dimension-3 texture gives the default
    // environment of dimension 3.
    return GetDefaultTexEnv(wantedDimension);
}
} // namespace ShaderKit
