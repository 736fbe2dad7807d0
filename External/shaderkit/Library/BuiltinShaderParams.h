#pragma once
#include <cstdint>
#include <string_view>

// The names of the shader parameters the engine feeds itself: 74 vectors (light, fog, shadow, time, camera values
// and texel sizes of the built-in textures), 16 matrix names (12 matrices; the last four names are aliases), 13
// textures, and the 15 state matrices that GPU programs bind. Built-in property name IDs carry the table index
// below their tag bits (ShaderPropertyName.h).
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
