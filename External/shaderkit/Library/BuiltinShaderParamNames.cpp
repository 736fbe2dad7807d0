// The name tables of the built-in parameters: the parser needs them without the value block (BuiltinShaderParams.cpp).
#include "External/shaderkit/Library/BuiltinShaderParams.h"

namespace
{
// Position in this list is the vector's index, both for `FindVector` and for
// `BuiltinShaderParams::vectors`, so the list must keep exactly `kVectorCount` names in that
// order. The constructor sets the x of indices 4 to 7, which are the four light positions here.
// Entries 59 to 71 give the texel sizes in the same order as `kTextureNames`, so texture i's texel
// size is vector 59 + i; for example "bump" is texture 7 and "bump_TexelSize" is vector 66.
const char* const kVectorNames[BuiltinShaderParams::kVectorCount] = {"glstate_light0_diffuse",
                                                                     "glstate_light1_diffuse",
                                                                     "glstate_light2_diffuse",
                                                                     "glstate_light3_diffuse",
                                                                     "glstate_light0_position",
                                                                     "glstate_light1_position",
                                                                     "glstate_light2_position",
                                                                     "glstate_light3_position",
                                                                     "glstate_light0_spotDirection",
                                                                     "glstate_light1_spotDirection",
                                                                     "glstate_light2_spotDirection",
                                                                     "glstate_light3_spotDirection",
                                                                     "glstate_light0_attenuation",
                                                                     "glstate_light1_attenuation",
                                                                     "glstate_light2_attenuation",
                                                                     "glstate_light3_attenuation",
                                                                     "glstate_lightmodel_ambient",
                                                                     "_WorldSpaceLightPos0",
                                                                     "_LightColor0",
                                                                     "_WorldSpaceCameraPos",
                                                                     "_ProjectionParams",
                                                                     "_ScreenParams",
                                                                     "_ZBufferParams",
                                                                     "_LightPositionRange",
                                                                     "oxbel_Ambient",
                                                                     "oxbel_LightmapFade",
                                                                     "_ShadowOffsets0",
                                                                     "_ShadowOffsets1",
                                                                     "_ShadowOffsets2",
                                                                     "_ShadowOffsets3",
                                                                     "_LightShadowData",
                                                                     "oxbel_LightShadowBias",
                                                                     "_LightSplitsNear",
                                                                     "_LightSplitsFar",
                                                                     "oxbel_Scale",
                                                                     "oxbel_SHAr",
                                                                     "oxbel_SHAg",
                                                                     "oxbel_SHAb",
                                                                     "oxbel_SHBr",
                                                                     "oxbel_SHBg",
                                                                     "oxbel_SHBb",
                                                                     "oxbel_SHC",
                                                                     "_Time",
                                                                     "_SinTime",
                                                                     "_CosTime",
                                                                     "_PiTime",
                                                                     "oxbel_4LightPosX0",
                                                                     "oxbel_4LightPosY0",
                                                                     "oxbel_4LightPosZ0",
                                                                     "oxbel_4LightAtten0",
                                                                     "oxbel_LightColor0",
                                                                     "oxbel_LightColor1",
                                                                     "oxbel_LightColor2",
                                                                     "oxbel_LightColor3",
                                                                     "oxbel_LightmapST",
                                                                     "oxbel_FogStart",
                                                                     "oxbel_FogEnd",
                                                                     "oxbel_FogDensity",
                                                                     "oxbel_FogColor",
                                                                     "white_TexelSize",
                                                                     "black_TexelSize",
                                                                     "red_TexelSize",
                                                                     "gray_TexelSize",
                                                                     "grey_TexelSize",
                                                                     "grayscaleRamp_TexelSize",
                                                                     "greyscaleRamp_TexelSize",
                                                                     "bump_TexelSize",
                                                                     "lightmap_TexelSize",
                                                                     "oxbel_Lightmap_TexelSize",
                                                                     "oxbel_LightmapInd_TexelSize",
                                                                     "_FlareTexture_TexelSize",
                                                                     "_HaloFalloff_TexelSize",
                                                                     "_LightTextureB0_TexelSize",
                                                                     "_GUIClipTexture_TexelSize"};

// Indices 0 to 11 are the slots of `BuiltinShaderParams::matrices`. Indices 12 to 15 are extra
// names for slots 2 to 5, so the list has 16 names for 12 matrices.
const char* const kMatrixNames[BuiltinShaderParams::kMatrixNameCount] = {
    "_WorldToCamera",     "_CameraToWorld",      "_World2Shadow",         "_World2Shadow1",
    "_World2Shadow2",     "_World2Shadow3",      "oxbel_LightmapMatrix",  "_Projector",
    "_ProjectorDistance", "_ProjectorClip",      "_GUIClipTextureMatrix", "_LightMatrix0",
    "oxbel_World2Shadow", "oxbel_World2Shadow1", "oxbel_World2Shadow2",   "oxbel_World2Shadow3"};

// Index i is slot i of `BuiltinShaderParams::textures`, and its texel-size vector is 59 + i in
// `kVectorNames`.
const char* const kTextureNames[BuiltinShaderParams::kTextureCount] = {"white",
                                                                       "black",
                                                                       "red",
                                                                       "gray",
                                                                       "grey",
                                                                       "grayscaleRamp",
                                                                       "greyscaleRamp",
                                                                       "bump",
                                                                       "lightmap",
                                                                       "oxbel_Lightmap",
                                                                       "oxbel_LightmapInd",
                                                                       "_FlareTexture",
                                                                       "_HaloFalloff"};

// Index i names the slot `FindStateMatrix` writes in the caller's 15-entry binding array.
const char* const kStateMatrixNames[BuiltinShaderParams::kStateMatrixCount] = {"glstate_matrix_mvp",
                                                                               "glstate_matrix_modelview0",
                                                                               "_Object2World",
                                                                               "glstate_matrix_projection",
                                                                               "_World2Object",
                                                                               "glstate_matrix_transpose_modelview0",
                                                                               "glstate_matrix_invtrans_modelview0",
                                                                               "glstate_matrix_texture0",
                                                                               "glstate_matrix_texture1",
                                                                               "glstate_matrix_texture2",
                                                                               "glstate_matrix_texture3",
                                                                               "glstate_matrix_texture4",
                                                                               "glstate_matrix_texture5",
                                                                               "glstate_matrix_texture6",
                                                                               "glstate_matrix_texture7"};

// Searches the table front to back and returns the position of the first entry equal to the name,
// compared byte by byte and case-sensitively. `Count` is deduced from the array reference, so a
// resized table needs no change here. For example, "_Time" in `kVectorNames` gives 42 and "_time"
// gives -1.
template <int Count> int FindName(const char* const (&table)[Count], std::string_view name)
{
    for (int i = 0; i < Count; ++i)
        if (name == table[i])
            return i;
    // -1 is the only "not found" result; every caller tests for it through `Report` or directly.
    return -1;
}

// Turns a search result into the bool the public finders return, writing the index only on a hit.
bool Report(int index, int* outIndex)
{
    // On a miss `*outIndex` is left as the caller had it, so callers must not read it after a
    // false result.
    if (index < 0)
        return false;
    // A null `outIndex` turns the call into a pure membership test.
    if (outIndex)
        *outIndex = index;
    return true;
}
} // namespace

bool BuiltinShaderParams::FindVector(std::string_view name, int* outIndex)
{
    return Report(FindName(kVectorNames, name), outIndex);
}

bool BuiltinShaderParams::FindMatrix(std::string_view name, int* outIndex)
{
    // An alias index is mapped onto its real slot: 12 becomes 2 and 15 becomes 5. For example,
    // "oxbel_World2Shadow1" is found at 13, and 13 - 12 + 2 = 3, the slot of "_World2Shadow1". A
    // miss (-1) is below `kMatrixCount` and passes through unchanged.
    int index = FindName(kMatrixNames, name);
    // "oxbel_World2Shadow" .. "oxbel_World2Shadow3" hold no values of their own: they are "_World2Shadow" .. 3.
    if (index >= kMatrixCount)
        index = index - kMatrixCount + 2;
    // The index returned is always below `kMatrixCount`, so it can index `matrices` directly.
    // `GetMatrixName` of that index gives the real name ("_World2Shadow1"), not the alias that was
    // searched for.
    return Report(index, outIndex);
}

bool BuiltinShaderParams::FindTexture(std::string_view name, int* outIndex)
{
    return Report(FindName(kTextureNames, name), outIndex);
}

const char* BuiltinShaderParams::GetVectorName(int index)
{
    // Both bounds are checked, so negative and too-large indices give null rather than reading
    // outside the table.
    return index >= 0 && index < kVectorCount ? kVectorNames[index] : nullptr;
}

const char* BuiltinShaderParams::GetMatrixName(int index)
{
    // The bound is `kMatrixNameCount`, so indices 12 to 15 still give the alias names, even though
    // `FindMatrix` never returns those indices.
    return index >= 0 && index < kMatrixNameCount ? kMatrixNames[index] : nullptr;
}

const char* BuiltinShaderParams::GetTextureName(int index)
{
    return index >= 0 && index < kTextureCount ? kTextureNames[index] : nullptr;
}

// Fills the caller's array in place at the slot of the name. The narrowing casts keep only the low
// bits of the small values: for example, a `small1` of 300 is stored as 44. Calling again with the
// same name overwrites the earlier binding.
bool BuiltinShaderParams::FindStateMatrix(StateMatrixBinding (&bindings)[kStateMatrixCount], std::string_view name,
                                          int value, int small1, int small2)
{
    int index = FindName(kStateMatrixNames, name);
    // An unknown name returns before any write, so no binding changes.
    if (index < 0)
        return false;
    bindings[index].value = static_cast<int16_t>(value);
    bindings[index].small1 = static_cast<uint8_t>(small1);
    bindings[index].small2 = static_cast<uint8_t>(small2);
    return true;
}
