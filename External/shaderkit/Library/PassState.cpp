/*
 * Resolves pass values, each a literal or a shader property, against a material's sheet and hands
 * them to the device. SetProgram and ReleasePrograms keep one reference for each filled program
 * slot. IsSupported checks the unsupported-program flag and the blend factors against the device
 * caps. Apply sends fog, lighting, material colours, colour and the interned state records to the
 * device in a fixed order.
 */
#include "External/shaderkit/Library/PassState.h"

#include "External/shaderkit/Library/Program.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace ShaderKit
{
namespace
{
// Reads the four components through ResolveVector and packs them as r, g, b, a.
ColorRGBAf ResolveColor(const VectorVal& value, const PropertySheet* sheet)
{
    float rgba[4];
    ResolveVector(value, sheet, rgba);
    return ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Treats every factor value from kBlendConstantColor through kBlendOneMinusConstantAlpha, both
// ends included, as one that needs a blend colour.
bool IsConstantColorFactor(int factor)
{
    return factor >= kBlendConstantColor && factor <= kBlendOneMinusConstantAlpha;
}
} // namespace

float ResolveFloat(const FloatVal& value, const PropertySheet* sheet)
{
    // A nameID of -1 marks a literal; any other ID is looked up on the sheet.
    return value.nameID == -1 ? value.val : GetFloatProperty(sheet, value.nameID);
}

void ResolveVector(const VectorVal& value, const PropertySheet* sheet, float* out)
{
    // A whole-vector reference takes all four components from the vector property. Otherwise each
    // component resolves on its own, so literals and float references can mix.
    if (value.nameID != -1)
    {
        const Vector4f vector = GetVectorProperty(sheet, value.nameID);
        for (int i = 0; i < 4; ++i)
            out[i] = vector[i];
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = ResolveFloat(value.components[i], sheet);
}

void PassState::SetProgram(int slot, Program* program, VertexChannelMap& channels)
{
    // A null program or a slot outside 0..2 is ignored. An unsupported program only sets the flag
    // and leaves the slot and the channels as they were.
    if (!program || slot < 0 || slot >= kProgramSlotCount)
        return;
    if (!program->IsSupported())
    {
        hasUnsupportedProgram = true;
        return;
    }
    // Retaining before releasing keeps a program alive when it is set again into its own slot;
    // releasing first could drop its last reference.
    program->Retain();
    if (programs[slot])
        programs[slot]->Release();
    programs[slot] = program;
    program->BindChannels(channels);
}

void PassState::ReleasePrograms()
{
    // Each slot is cleared after its release, so a second call, such as the destructor's after an
    // explicit call, releases nothing twice.
    for (Program*& program : programs)
    {
        if (program)
            program->Release();
        program = nullptr;
    }
}

bool PassState::IsSupported() const
{
    if (hasUnsupportedProgram)
        return false;
    const GfxCaps& caps = GetGraphicsCaps();
    // With no interned blend record, a default-constructed description is checked instead. Binding
    // the temporary to the const reference keeps it alive for the rest of the function.
    const BlendStateDesc& blend = blendState ? blendState->sourceState : BlendStateDesc();
    if ((IsConstantColorFactor(blend.srcBlend) || IsConstantColorFactor(blend.dstBlend)) && !caps.hasBlendColor)
        return false;
    const bool usesColorForms = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                                blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (usesColorForms && !caps.hasSrcDstColorBlend)
        return false;
    // Without separate alpha blending, the alpha factors must match the colour factors exactly.
    return caps.hasSeparateAlphaBlend ||
           (blend.srcBlendAlpha == blend.srcBlend && blend.dstBlendAlpha == blend.dstBlend);
}

bool PassState::HasShadowKeywordProgram() const
{
    for (const Program* program : programs)
        if (program && program->UsesShadows())
            return true;
    return false;
}

void PassState::Apply(GfxDevice& device, const PropertySheet* sheet) const
{
    // A fogMode of -1 defers to the global fog mode. The fog values are resolved only when fog is
    // on.
    const int mode = fogMode == -1 ? GetGlobalFogMode() : fogMode;
    if (mode != kFogDisabled)
    {
        GfxFogParams fog;
        fog.fogMode = mode;
        fog.color = ResolveColor(fogColor, sheet);
        fog.start = ResolveFloat(fogStart, sheet);
        fog.end = ResolveFloat(fogEnd, sheet);
        fog.density = ResolveFloat(fogDensity, sheet);
        device.EnableFog(fog);
    }
    else
        device.DisableFog();
    device.SetLightingAndColorMaterial(lighting, colorMaterial);
    // Material colours are sent only when lighting is on or a program fills slot 1.
    if (lighting || programs[1])
        device.SetMaterialColors(ResolveColor(ambient, sheet), ResolveColor(diffuse, sheet),
                                 ResolveColor(specular, sheet), ResolveColor(emission, sheet),
                                 ResolveFloat(shininess, sheet));
    device.SetColor(ResolveColor(color, sheet));
    // The state records are interned when the pass is built; a pass built before the device existed has none.
    if (blendState)
        device.SetBlendState(blendState, ResolveFloat(alphaRef, sheet));
    if (depthState)
        device.SetDepthState(depthState);
    if (rasterState)
        device.SetRasterState(rasterState);
}
} // namespace ShaderKit
