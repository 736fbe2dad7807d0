#pragma once
#include <string_view>

// Shader keywords ("SPOT", "LIGHTMAP_ON" ...) that select program variants, as bit indices of a 32-bit mask.
// The registry starts with 15 fixed names (SPOT = 0 .. SOFTPARTICLES_ON = 14) and takes new ones up to index 30;
// every name past that shares index 31. Names are case-sensitive. Process-wide; main thread only.
namespace ShaderKeyword
{
enum
{
    kMaxKeywords = 31,
    kOverflowIndex = 31
};

// The index of the name, registering it when new and there is room.
int Create(std::string_view name);
// Deletes the registry and clears the enabled set; the next Create starts again from the 15 fixed names.
void Cleanup();

// The global set of enabled keywords, bit `index` for each (rendering switches "LIGHTMAP_ON" and the like).
void Enable(int index);
void Disable(int index);
unsigned GetEnabledMask();
} // namespace ShaderKeyword
