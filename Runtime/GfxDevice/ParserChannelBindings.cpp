/*
 * Validates and records the source-to-target pairs of a shader's BindChannels, merges one binding
 * set into another, and maps channel names to source numbers. BindChannel is the only writer of
 * the table, and it keeps the table and both masks in step. MergeChannels goes through it with
 * validation off.
 */
#include "Runtime/GfxDevice/ParserChannelBindings.h"

#include "Runtime/GfxDevice/ShaderErrors.h"
#include "Runtime/Utilities/Format.h"

namespace ShaderKit
{
bool IsValidChannelBinding(int source, int target)
{
    // This is checked first, so a generic attribute accepts any source number, even one outside
    // 0..5.
    if (target >= 13 && target <= 28)
        return true;
    if (source == 0)
        return target == 1;
    if (source == 1)
        return target == 3;
    if (source == 2)
        return target == 2;
    if (source == 3 || source == 4 || source == 5)
        return target >= 4 && target <= 12;
    return false;
}

void BindChannel(ParserChannelBindings& bindings, int source, int target, bool validate, ShaderErrors* errors)
{
    if (validate && !IsValidChannelBinding(source, target))
    {
        if (errors)
            errors->AddShaderError(Format("Invalid channel binding (%d to %d)", source, target), 0, false);
        return;
    }
    // Program blocks bind without validation; a target outside the table would write past it.
    if (target < 0 || target >= ParserChannelBindings::kTargetCount)
        return;
    bindings.sourceForTarget[target] = source;
    bindings.targetMask |= 1u << target;
    // A source outside 0..31, such as -1, still goes into the table but sets no mask bit.
    if (source >= 0 && source < 32)
        bindings.sourceMask |= 1u << source;
}

void MergeChannels(ParserChannelBindings& into, const ParserChannelBindings& from)
{
    // Unbound targets (-1) are skipped, so they never clear a binding already in `into`.
    for (int target = 0; target < ParserChannelBindings::kTargetCount; ++target)
        if (from.sourceForTarget[target] != -1)
            BindChannel(into, from.sourceForTarget[target], target, false, nullptr);
}
} // namespace ShaderKit

int ShaderChannelFromName(const std::string& name)
{
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    std::string upper = name;
    // Only ASCII letters are upper-cased, so "texcoord1" becomes "TEXCOORD1" and maps to 4.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; i < 6; ++i)
        if (upper == kNames[i])
            return i;
    return -1;
}
