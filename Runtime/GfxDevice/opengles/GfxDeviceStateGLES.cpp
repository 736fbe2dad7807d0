/*
 * Builds the device's GL shadow with every cache set to a value no real request matches, and fills
 * the shared index table that draws quads as triangle pairs.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"

void BuildQuadIndices(uint16_t* indices, int quadCount)
{
    for (int k = 0; k < quadCount; ++k)
    {
        // With kQuadCount 256 the largest index is 4 × 255 + 3 = 1023, well inside uint16_t. For k
        // = 1, base 4 gives 5, 6, 4, 6, 7, 4.
        const uint16_t base = static_cast<uint16_t>(4 * k);
        uint16_t* group = indices + 6 * k;
        group[0] = static_cast<uint16_t>(base + 1);
        group[1] = static_cast<uint16_t>(base + 2);
        group[2] = base;
        group[3] = static_cast<uint16_t>(base + 2);
        group[4] = static_cast<uint16_t>(base + 3);
        group[5] = base;
    }
}

GfxDeviceStateGLES::GfxDeviceStateGLES()
{
    // The table is built once here; InvalidateCaches never touches it.
    InvalidateCaches();
    BuildQuadIndices(immediate.quadIndices, ImmediateModeGLES::kQuadCount);
}

void GfxDeviceStateGLES::InvalidateCaches()
{
    const ColorRGBAf invalidColor(kInvalidFloat, kInvalidFloat, kInvalidFloat, kInvalidFloat);
    // Only these render caches are reset. Texture units, lights, the active unit, invertWinding
    // and enabledArrays keep their values.
    depthFunc = depthWrite = blending = kInvalidState;
    srcBlend = dstBlend = srcBlendAlpha = dstBlendAlpha = kInvalidState;
    alphaFunc = kInvalidState;
    alphaValue = kInvalidFloat;
    culling = normalization = scissor = lighting = kInvalidState;
    matDiffuse = matAmbient = matSpecular = matEmissive = ambient = color = invalidColor;
    matShininess = kInvalidFloat;
    colorMaterial = kInvalidState;
    offsetFactor = offsetUnits = kInvalidPolygonOffset;
    colorWriteMask = kInvalidState;
    // The current records are part of the shadow: a record made current before the reset must be sent again.
    currentBlend = nullptr;
    currentDepth = nullptr;
    currentRaster = nullptr;
}
