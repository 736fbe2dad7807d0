#pragma once
#include "Runtime/GfxDevice/ShaderValues.h"

class GfxDevice;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct VertexChannelMap;

namespace ShaderKit
{
class Program;
class PropertySheet;

// The fixed-function state a runtime pass hands the device when it draws: interned blend, depth and raster
// records and the lighting, material, colour and fog values, each a literal or a shader property resolved against
// the material's sheet when applied; plus the pass's programs (slot 1 vertex, 2 fragment). Lives in its pass.
struct PassState
{
    enum
    {
        kProgramSlotCount = 3
    };

    PassState() = default;
    ~PassState() { ReleasePrograms(); }
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // Keeps the program (one more reference) when it can run here and lets it bind its channels; otherwise marks
    // the pass as needing an unsupported program. Null changes nothing.
    void SetProgram(int slot, Program* program, VertexChannelMap& channels);
    void ReleasePrograms();
    // Whether the device can draw the pass: no unsupported program, and blend factors the device has.
    bool IsSupported() const;
    bool HasShadowKeywordProgram() const;
    // Fog, lighting and colour material, material colours, colour, blend (with the alpha reference), depth and
    // raster state, in that order.
    void Apply(GfxDevice& device, const PropertySheet* sheet) const;

    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    FloatVal alphaRef;
    FloatVal shininess;
    bool lighting = false;
    bool alphaToMask = false;
    VectorVal color{0, 0, 0, 1};
    VectorVal diffuse{0, 0, 0, 1};
    VectorVal ambient{0, 0, 0, 1};
    VectorVal specular{0, 0, 0, 1};
    VectorVal emission{0, 0, 0, 1};
    bool separateSpecular = false;
    FloatVal fogStart{0.0F};
    FloatVal fogEnd{1.0F};
    FloatVal fogDensity{1.0F};
    VectorVal fogColor{0, 0, 0, 0};
    int fogMode = 0; // -1: the global fog mode
    int colorMaterial = 0;
    Program* programs[kProgramSlotCount] = {};
    bool hasUnsupportedProgram = false;
};

float ResolveFloat(const FloatVal& value, const PropertySheet* sheet);
// r, g, b, a of a vector value.
void ResolveVector(const VectorVal& value, const PropertySheet* sheet, float* out);
} // namespace ShaderKit
