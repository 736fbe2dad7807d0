/*
 * Keeps the process-wide keyword registry, made on the first Create with the fixed names, and the
 * global mask of enabled keyword bits; Cleanup clears both.
 */
#include "External/shaderkit/Library/ShaderKeyword.h"

#include <map>
#include <memory>
#include <string>

namespace
{
// std::less<> lets find take the string_view without building a string.
typedef std::map<std::string, int, std::less<>> KeywordMap;

std::unique_ptr<KeywordMap>& GetKeywordRegistry()
{
    static std::unique_ptr<KeywordMap> registry;
    return registry;
}

unsigned gEnabledKeywords = 0;

std::unique_ptr<KeywordMap> CreateRegistryWithFixedNames()
{
    static const char* const kFixedNames[] = {"SPOT",         "DIRECTIONAL",    "DIRECTIONAL_COOKIE", "POINT",
                                              "POINT_COOKIE", "SHADOWS_OFF",    "SHADOWS_DEPTH",      "SHADOWS_SCREEN",
                                              "SHADOWS_CUBE", "SHADOWS_SOFT",   "SHADOWS_NATIVE",     "LIGHTMAP_OFF",
                                              "LIGHTMAP_ON",  "VERTEXLIGHT_ON", "SOFTPARTICLES_ON"};
    auto registry = std::make_unique<KeywordMap>();
    // Each index is the size before the insert, so the fixed names get 0..14 in list order.
    for (const char* name : kFixedNames)
        registry->emplace(name, static_cast<int>(registry->size()));
    return registry;
}
} // namespace

namespace ShaderKeyword
{
int Create(std::string_view name)
{
    std::unique_ptr<KeywordMap>& registry = GetKeywordRegistry();
    if (!registry)
        registry = CreateRegistryWithFixedNames();
    auto found = registry->find(name);
    if (found != registry->end())
        return found->second;
    // Once 31 names (indices 0..30) are registered, any new name gets 31 and is not stored, so
    // later overflow names all share 31.
    if (registry->size() >= kMaxKeywords)
        return kOverflowIndex;
    int index = static_cast<int>(registry->size());
    registry->emplace(std::string(name), index);
    return index;
}

void Cleanup()
{
    GetKeywordRegistry().reset();
    gEnabledKeywords = 0;
}

void Enable(int index)
{
    // Indices 0..31 fit a 32-bit unsigned shift; other indices are ignored.
    if (index >= 0 && index <= kOverflowIndex)
        gEnabledKeywords |= 1u << index;
}

void Disable(int index)
{
    if (index >= 0 && index <= kOverflowIndex)
        gEnabledKeywords &= ~(1u << index);
}

unsigned GetEnabledMask()
{
    return gEnabledKeywords;
}
} // namespace ShaderKeyword
