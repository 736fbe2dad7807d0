/*
 * Builds the combiner words of texture stages by packing scale, sources and operation into four
 * bytes.
 */
#include "Runtime/GfxDevice/TextureCombinerWord.h"

namespace ShaderKit
{
namespace
{
uint32_t Pack(int scale, int first, int operation, int low)
{
    return (static_cast<uint32_t>(scale & 0xFF) << 24) | (static_cast<uint32_t>(first & 0xFF) << 16) |
           (static_cast<uint32_t>(operation & 0xFF) << 8) | static_cast<uint32_t>(low & 0xFF);
}
} // namespace

uint32_t CombinerReplace(int a, int scale)
{
    return Pack(scale, a, kCombinerReplace, 0);
}

uint32_t CombinerBinary(int a, int operation, int b, int scale)
{
    return Pack(scale, a, operation, b);
}

uint32_t CombinerLerp(int a, int lerpSource, int b, int scale)
{
    // Masking with 7 drops kCombinerOneMinus, so lerp source 9 (one minus texture) packs as 1.
    return Pack(scale, a, kCombinerLerp + (lerpSource & 7), b);
}

uint32_t CombinerMultiplyAdd(int a, int operation, int b, int c, int scale)
{
    // B's low five bits are added into the operation byte; for example, kCombinerMultiplyAdd with
    // the texture as B gives 0xA1.
    return Pack(scale, a, operation + (b & 0x1F), c);
}

uint32_t CombinerAsAlpha(uint32_t word)
{
    return word | (kCombinerAlpha << 16) | kCombinerAlpha;
}
} // namespace ShaderKit
