#pragma once
#include <cstdint>

#include "Runtime/GfxDevice/ShaderValues.h"

// One "SetTexture" of a shader pass: which texture, its matrix, the colour and alpha combiner words (see
// TextureCombinerWord.h) and an optional constant colour. Copied by value into parsed and runtime passes.
struct ParserTextureStage
{
    int textureName = -1;             // property name ID of the texture; -1 none
    int matrixName = -1;              // property name ID of the texture matrix ("Matrix [name]"); -1 none
    uint32_t combColor = 0x01010000u; // replace with the texture
    uint32_t combAlpha = 0x01050004u; // replace with the texture's alpha
    ShaderKit::VectorVal constantColor;
    bool hasConstantColor = false;
};
