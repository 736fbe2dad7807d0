#pragma once
#include <cstdint>

// The 32-bit combiner word of a texture stage: bits 24-31 scale (1, 2 "Double", 4 "Quad"), bits 16-23 the first
// source, bits 8-15 the operation, bits 0-7 the second (or third) source. A source is 0 previous, 1 texture,
// 2 constant, 3 primary, plus kCombinerAlpha for its alpha and kCombinerOneMinus for "one - source".
namespace ShaderKit
{
enum CombinerSource
{
    kCombinerPrevious = 0,
    kCombinerTexture = 1,
    kCombinerConstant = 2,
    kCombinerPrimary = 3,
    kCombinerAlpha = 4,
    kCombinerOneMinus = 8
};

enum CombinerOperation
{
    kCombinerReplace = 0,
    kCombinerModulate = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerLerp = 0x80,        // plus the lerp factor source
    kCombinerMultiplyAdd = 0xA0, // A * B + C, plus B
    kCombinerMultiplyAddSigned = 0xC0,
    kCombinerMultiplySubtract = 0xE0
};

// "A": operation 0.
uint32_t CombinerReplace(int a, int scale = 1);
// "A op B" for modulate, add, add signed, subtract, dot3 and dot3 RGBA.
uint32_t CombinerBinary(int a, int operation, int b, int scale = 1);
// "A Lerp(L) B"; L's "one -" form is not allowed and dropped.
uint32_t CombinerLerp(int a, int lerpSource, int b, int scale = 1);
// "A * B + C", "A * B +- C", "A * B - C" (operation kCombinerMultiplyAdd, ...AddSigned, ...Subtract).
uint32_t CombinerMultiplyAdd(int a, int operation, int b, int c, int scale = 1);
// The alpha combiner of "combine E, F" from F's word: alpha sources are used (4 OR-ed into the first source and
// into the low byte).
uint32_t CombinerAsAlpha(uint32_t word);
} // namespace ShaderKit
