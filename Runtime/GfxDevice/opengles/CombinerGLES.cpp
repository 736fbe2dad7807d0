/*
 * Turns packed combiner words into glTexEnv calls for the GL_COMBINE environment, using one target
 * set for colour and one for alpha. Each word packs source and operand fields, either a function
 * index or an interpolation flag, and a scale in its top byte. SendCombiner unpacks these through
 * the lookup tables. ApplyCombiners sends a word only when it differs from the cached one.
 */
#include "Runtime/GfxDevice/opengles/CombinerGLES.h"

#include "Platform/GLES/GLESFunctions.h"

namespace
{
const GLenum kSources[4] = {gl::PREVIOUS, gl::TEXTURE, gl::CONSTANT, gl::PRIMARY_COLOR};
const GLenum kOperands[4] = {gl::SRC_COLOR, gl::SRC_ALPHA, gl::ONE_MINUS_SRC_COLOR, gl::ONE_MINUS_SRC_ALPHA};
const GLenum kFunctions[8] = {gl::REPLACE,  gl::MODULATE,    gl::ADD,      gl::ADD_SIGNED,
                              gl::SUBTRACT, gl::INTERPOLATE, gl::DOT3_RGB, gl::DOT3_RGBA};

struct CombinerTargets
{
    GLenum combine;
    GLenum sources[3];
    GLenum operands[3];
    GLenum scale;
};
const CombinerTargets kColorTargets = {gl::COMBINE_RGB,
                                       {gl::SRC0_RGB, gl::SRC1_RGB, gl::SRC2_RGB},
                                       {gl::OPERAND0_RGB, gl::OPERAND1_RGB, gl::OPERAND2_RGB},
                                       gl::RGB_SCALE};
const CombinerTargets kAlphaTargets = {gl::COMBINE_ALPHA,
                                       {gl::SRC0_ALPHA, gl::SRC1_ALPHA, gl::SRC2_ALPHA},
                                       {gl::OPERAND0_ALPHA, gl::OPERAND1_ALPHA, gl::OPERAND2_ALPHA},
                                       gl::ALPHA_SCALE};

bool IsInterpolation(uint32_t word)
{
    // Bit 15 selects GL_INTERPOLATE with a third argument, taken in place of the function field.
    return (word & 0x8000u) != 0;
}

// forceAlpha: every operand names the alpha variant (alpha combiners).
void SendCombiner(const CombinerTargets& targets, uint32_t word, bool forceAlpha)
{
    GLESFunctions& gl = GetGLES();
    // ORing in 1 turns a colour operand into its alpha form: operand 2 (ONE_MINUS_SRC_COLOR)
    // becomes 3 (ONE_MINUS_SRC_ALPHA).
    const uint32_t alphaBit = forceAlpha ? 1u : 0u;
    // Argument 0 comes from bits 16-19 and argument 1 from bits 0-3, each a 2-bit source followed
    // by a 2-bit operand.
    const uint32_t source0 = (word >> 16) & 3u, operand0 = ((word >> 18) & 3u) | alphaBit;
    const uint32_t source1 = word & 3u, operand1 = ((word >> 2) & 3u) | alphaBit;
    if (IsInterpolation(word))
    {
        // The interpolation factor is always an alpha.
        const uint32_t source2 = (word >> 8) & 3u, operand2 = ((word >> 10) & 3u) | 1u;
        gl.TexEnvi(gl::TEXTURE_ENV, targets.combine, static_cast<GLint>(gl::INTERPOLATE));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.sources[0], static_cast<GLint>(kSources[source0]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.operands[0], static_cast<GLint>(kOperands[operand0]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.sources[1], static_cast<GLint>(kSources[source1]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.operands[1], static_cast<GLint>(kOperands[operand1]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.sources[2], static_cast<GLint>(kSources[source2]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.operands[2], static_cast<GLint>(kOperands[operand2]));
    }
    else
    {
        // Bits 8-10 index kFunctions, where values 6 and 7 are the DOT3 functions.
        const uint32_t function = (word >> 8) & 7u;
        gl.TexEnvi(gl::TEXTURE_ENV, targets.combine, static_cast<GLint>(kFunctions[function]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.sources[0], static_cast<GLint>(kSources[source0]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.operands[0], static_cast<GLint>(kOperands[operand0]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.sources[1], static_cast<GLint>(kSources[source1]));
        gl.TexEnvi(gl::TEXTURE_ENV, targets.operands[1], static_cast<GLint>(kOperands[operand1]));
    }
    // The top byte is sent unchanged as the float scale, so 2 there gives 2.0.
    gl.TexEnvf(gl::TEXTURE_ENV, targets.scale, static_cast<GLfloat>(word >> 24));
}
} // namespace

void ApplyCombiners(uint32_t& cachedColor, uint32_t& cachedAlpha, uint32_t color, uint32_t alpha)
{
    if (color != cachedColor)
    {
        // The environment mode is set only when the colour word changes; an alpha-only change
        // sends just the alpha combiner.
        GetGLES().TexEnvi(gl::TEXTURE_ENV, gl::TEXTURE_ENV_MODE, static_cast<GLint>(gl::COMBINE));
        SendCombiner(kColorTargets, color, false);
        cachedColor = color;
        // A dot-product colour result fills alpha too, so the alpha combiner is not programmed. The test reads
        // bits 8-10 of every word, so an interpolation whose factor lands there on 6 or 7 skips it as well.
        if (((color >> 8) & 7u) > 5u)
        {
            cachedAlpha = alpha;
            return;
        }
    }
    if (alpha != cachedAlpha)
    {
        SendCombiner(kAlphaTargets, alpha, true);
        cachedAlpha = alpha;
    }
}
