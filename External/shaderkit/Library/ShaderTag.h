#pragma once
#include <string>
#include <string_view>

// Shader tag names and values ("Queue", "Transparent", "LightMode" ...) as 32-bit IDs, handed out from 0 in the
// order strings are first seen; names and values share the one registry. Strings match without regard to case and
// keep the case of their first registration. Process-wide; main thread only.
namespace ShaderTag
{
int GetID(std::string_view text);
// "<unknown tag>" for an ID that was never handed out.
std::string GetName(int id);
// Forgets every tag; numbering starts at 0 again.
void Cleanup();
} // namespace ShaderTag
