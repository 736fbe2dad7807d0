#pragma once
#include "Runtime/GfxDevice/TextureCombiners.h"

namespace ShaderKit
{
class TexEnv;

// The environment a pass stage binds, with the stage's texture matrix property set on it.
TexEnv& ResolveStageTexEnv(const ParserTextureStage& stage, const PropertySheet* sheet);

// How the device's texture stages find their textures: each stage's texture property resolves in the material's
// sheet (then the global sheet, the built-in textures, or the default texture of its dimension), with its
// placement, matrix and generation mode. Installed by InitShaderKit.
class ShaderTextureStageBinder : public TextureStageBinder
{
public:
    void ApplyStage(GfxDevice& device, int unit, const ParserTextureStage& stage, const PropertySheet* sheet) override;
    ColorRGBAf ResolveConstantColor(const ParserTextureStage& stage, const PropertySheet* sheet) override;
    int GetTextureDimension(const ParserTextureStage& stage, const PropertySheet* sheet) override;
};
} // namespace ShaderKit
