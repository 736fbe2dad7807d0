/*
 * Interns tag names and values without regard to case. Each new text gets the next ID, which
 * indexes the names list, and later texts differing only in case get the same ID, so GetName
 * returns the first spelling seen. Cleanup empties both lists, so IDs start again at 0.
 */
#include "External/shaderkit/Library/ShaderTag.h"

#include <map>
#include <vector>

#include "Runtime/Utilities/StringUtilities.h"

namespace
{
struct CaseInsensitiveLess
{
    typedef void is_transparent;
    // Compares lower-cased characters as unsigned, and a shorter text that is a prefix of the
    // other sorts first.
    bool operator()(std::string_view a, std::string_view b) const
    {
        size_t count = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < count; ++i)
        {
            char ca = ToLower(a[i]), cb = ToLower(b[i]);
            if (ca != cb)
                return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        }
        return a.size() < b.size();
    }
};

struct TagRegistry
{
    std::map<std::string, int, CaseInsensitiveLess> ids;
    std::vector<std::string> names; // indexed by ID
};

TagRegistry& GetTagRegistry()
{
    static TagRegistry registry;
    return registry;
}
} // namespace

namespace ShaderTag
{
int GetID(std::string_view text)
{
    TagRegistry& registry = GetTagRegistry();
    auto found = registry.ids.find(text);
    if (found != registry.ids.end())
        return found->second;
    int id = static_cast<int>(registry.names.size());
    registry.names.emplace_back(text);
    registry.ids.emplace(std::string(text), id);
    return id;
}

std::string GetName(int id)
{
    const TagRegistry& registry = GetTagRegistry();
    if (id < 0 || id >= static_cast<int>(registry.names.size()))
        return "<unknown tag>";
    return registry.names[id];
}

void Cleanup()
{
    GetTagRegistry().ids.clear();
    GetTagRegistry().names.clear();
}
} // namespace ShaderTag
