#pragma once
#include <cstdint>
#include <string_view>

#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

// The shader parameters the engine feeds itself, their names and current values: 74 vectors (light, fog, shadow,
// time, camera values and texel sizes of the built-in textures), 16 matrix names (12 matrices; the last four names
// are aliases), 13 textures, and the names of the 15 state matrices that GPU programs bind. Built-in property name
// IDs carry the table index below their tag bits (ShaderPropertyName.h). One block for the process
// (GetBuiltinShaderParams); main thread only.
class BuiltinShaderParams
{
public:
    enum
    {
        kVectorCount = 74,
        kMatrixNameCount = 16,
        kMatrixCount = 12, // the four names past these alias 2..5
        kTextureCount = 13,
        kStateMatrixCount = 15
    };

    // One state-matrix binding of a GPU program variant: the register it is bound to (-1 unbound) and two small
    // values the program gives with it.
    struct StateMatrixBinding
    {
        int16_t value = -1;
        uint8_t small1 = 0;
        uint8_t small2 = 0;
    };

    // Where the placement (scale x, y, offset x, y) of a texture property goes for a GPU program parameter.
    struct TexturePlacement
    {
        float scaleOffset[4];
        int value1;
        int value2;
        int nameID;
    };
    enum
    {
        kMaxTexturePlacements = 8
    };

    // Vectors and matrices zero, except the x of the four light positions (1).
    BuiltinShaderParams();
    // Overwrites the placement of every entry bound to the property; -1 does nothing. Entries come from GPU program
    // bindings, which this device never makes.
    void UpdateTexturePlacement(int nameID, const float scaleOffset[4]);

    Vector4f vectors[kVectorCount];
    Matrix4x4f matrices[kMatrixCount];
    ShaderKit::TexEnv textures[kTextureCount];
    TexturePlacement placements[kMaxTexturePlacements] = {};
    int placementCount = 0;

    // Whether the name is in the table; `outIndex` (may be null) gets its index. FindMatrix applies the aliases.
    static bool FindVector(std::string_view name, int* outIndex = nullptr);
    static bool FindMatrix(std::string_view name, int* outIndex = nullptr);
    static bool FindTexture(std::string_view name, int* outIndex = nullptr);
    // The table entry of an index; null outside the table.
    static const char* GetVectorName(int index);
    static const char* GetMatrixName(int index);
    static const char* GetTextureName(int index);
    // When the name is one of the state matrices, stores value (as 16 bits) and the two small values (8 bits each)
    // into its binding and returns true; otherwise changes nothing.
    static bool FindStateMatrix(StateMatrixBinding (&bindings)[kStateMatrixCount], std::string_view name, int value,
                                int small1, int small2);
};
