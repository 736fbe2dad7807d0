#pragma once
#include <cstdint>
#include <string>

class ShaderErrors;

// The "BindChannels" of a shader: for each target channel (1 Vertex, 2 Color, 3 Normal, 4 TexCoord, 5-12
// TexCoord0-7, 13-28 ATTR0-15; slot 0 is never a target) the source vertex channel (0 vertex, 1 normal, 2 colour,
// 3 texcoord, 4 texcoord1, 5 tangent) or -1 when unbound.
struct ParserChannelBindings
{
    enum
    {
        kTargetCount = 29
    };
    int32_t sourceForTarget[kTargetCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserChannelBindings()
    {
        for (int32_t& source : sourceForTarget)
            source = -1;
    }
};

namespace ShaderKit
{
// Whether a source may feed a target: generic attributes take anything; the fixed arrays take their own channel,
// texture-coordinate targets take texture coordinates and tangents.
bool IsValidChannelBinding(int source, int target);
// Binds source to target. With `validate`, a pair that is not allowed adds "Invalid channel binding (%d to %d)"
// to `errors` (line 0, error) and changes nothing. A target outside 0..28 is never bound.
void BindChannel(ParserChannelBindings& bindings, int source, int target, bool validate, ShaderErrors* errors);
// Binds, without validation, every target bound in `from`.
void MergeChannels(ParserChannelBindings& into, const ParserChannelBindings& from);
} // namespace ShaderKit

// The source channel of a name, compared upper-cased with "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1",
// "TANGENT" (0-5); -1 for any other name.
int ShaderChannelFromName(const std::string& name);
