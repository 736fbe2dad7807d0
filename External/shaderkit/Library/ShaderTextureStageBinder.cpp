#include "External/shaderkit/Library/ShaderTextureStageBinder.h"

#include "External/shaderkit/Library/PassState.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"

namespace ShaderKit
{
TexEnv& ResolveStageTexEnv(const ParserTextureStage& stage, const PropertySheet* sheet)
{
    TexEnv& env = GetTexEnvProperty(sheet, stage.textureName, TexEnv::kAny);
    if (stage.matrixName != -1)
    {
        env.SetMatrixName(stage.matrixName);
        env.ClearIdentityFlag();
    }
    return env;
}

void ShaderTextureStageBinder::ApplyStage(GfxDevice& device, int unit, const ParserTextureStage& stage,
                                          const PropertySheet* sheet)
{
    TexEnvSetup setup;
    ResolveStageTexEnv(stage, sheet).PrepareForDevice(stage.textureName, sheet, setup);
    TexEnv::ApplyToUnit(device, unit, setup);
}

ColorRGBAf ShaderTextureStageBinder::ResolveConstantColor(const ParserTextureStage& stage, const PropertySheet* sheet)
{
    float rgba[4];
    ResolveVector(stage.constantColor, sheet, rgba);
    return ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]);
}

int ShaderTextureStageBinder::GetTextureDimension(const ParserTextureStage& stage, const PropertySheet* sheet)
{
    // The dimension the property declares, whatever is bound: a cube property without a texture still needs cube
    // maps. A stage without a property of its own samples a 2D default.
    const TexEnv* env = FindTexEnv(sheet, stage.textureName);
    const int dimension = env ? env->GetRequiredDimension() : TexEnv::k2D;
    return dimension == TexEnv::kNone || dimension == TexEnv::kAny ? TexEnv::k2D : dimension;
}
} // namespace ShaderKit
