#pragma once
#include "Runtime/Math/ColorRGBAf.h"

class GfxDevice;
struct ParserTextureStage;
namespace ShaderKit
{
class PropertySheet;
}

// A pass's texture stages as the device runs them: the stage count and the pass's stage array (not owned).
// Made by GfxDevice::CreateTextureCombiners, freed by GfxDevice::DeleteTextureCombiners.
struct TextureCombiners
{
    int count = 0;
    const ParserTextureStage* stages = nullptr;
};

// How texture stages meet the texture environments of a property sheet. The shader runtime installs the real one
// (SetTextureStageBinder); without one a stage binds no texture, its constant colour is the literal value and
// every texture counts as 2D.
class TextureStageBinder
{
public:
    virtual ~TextureStageBinder() = default;
    // Binds the stage's texture on `unit` with its matrix, generation mode and mip bias (through
    // GfxDevice::SetTexture, SetTextureTransform and SetTextureBias).
    virtual void ApplyStage(GfxDevice& device, int unit, const ParserTextureStage& stage,
                            const ShaderKit::PropertySheet* sheet) = 0;
    virtual ColorRGBAf ResolveConstantColor(const ParserTextureStage& stage, const ShaderKit::PropertySheet* sheet) = 0;
    // The TextureDimension the stage's property declares, whatever texture it holds.
    virtual int GetTextureDimension(const ParserTextureStage& stage, const ShaderKit::PropertySheet* sheet) = 0;
};

void SetTextureStageBinder(TextureStageBinder* binder);
TextureStageBinder* GetTextureStageBinder();

// The render loop switches texture-environment caching on while it draws: the device then skips a pass whose
// combiners and property sheet are the ones it applied last.
void EnableTexEnvCaching();
void DisableTexEnvCaching();
bool IsTexEnvCachingEnabled();
