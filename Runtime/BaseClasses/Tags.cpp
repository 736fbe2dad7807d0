/*
 * Implements the process-wide tag and layer registries declared in Tags.h as one function-local
 * static. It holds a map in each direction for tags, a name-to-layer map and a 32-entry layer name
 * table. RegisterDefaultTagsAndLayerMasks clears all of them before registering the built-ins,
 * which is why the TagManager calls it before re-adding user entries. A duplicate keeps the
 * existing entry and is logged against the tag manager's instance ID when a manager exists, or 0
 * otherwise. HighestBit is a separate bit helper.
 */
#include "Runtime/BaseClasses/Tags.h"

#include <map>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Reports name the engine's own source position of each duplicate message.
const char* const kTagsFile = "Runtime/BaseClasses/Tags";

struct TagRegistries
{
    std::map<std::string, unsigned int> tagNames;
    std::map<unsigned int, std::string> tagValues;
    std::map<std::string, int> layerNames;
    std::string layerTable[kNumLayers];
};

TagRegistries& Registries()
{
    // This is a function-local static, created on first use, so registration works regardless of
    // start-up order.
    static TagRegistries registries;
    return registries;
}

void LogDuplicate(const std::string& message, int line)
{
    TagManager* manager = GetTagManagerPtr();
    ReportLogMessageString(message, 0, kTagsFile, line, kLogModeLog, manager ? manager->GetInstanceID() : 0);
}

const std::string& EmptyString()
{
    // A static empty string, so a lookup that misses can still return a reference that stays
    // valid.
    static const std::string kEmpty;
    return kEmpty;
}
} // namespace

void RegisterDefaultTagsAndLayerMasks()
{
    TagRegistries& registries = Registries();
    registries.tagNames.clear();
    registries.tagValues.clear();
    registries.layerNames.clear();
    for (std::string& name : registries.layerTable)
        name.clear();

    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
}

void RegisterTag(unsigned int tag, const std::string& name)
{
    TagRegistries& registries = Registries();
    // The insert fails when the name is already present. A repeated empty name passes silently,
    // which lets several user tag slots stay unnamed. The two maps are updated independently of
    // each other.
    if (!registries.tagNames.insert(std::make_pair(name, tag)).second && !name.empty())
        LogDuplicate("Default GameObject Tag: " + name + " already registered", 52);
    // A repeated value is logged even when its name is empty, and the existing name stays.
    if (!registries.tagValues.insert(std::make_pair(tag, name)).second)
        LogDuplicate("Default GameObject Tag for name: " + name + " already registered", 55);
}

void RegisterLayer(int layer, const std::string& name)
{
    TagRegistries& registries = Registries();
    if (!registries.layerNames.insert(std::make_pair(name, layer)).second && !name.empty())
        LogDuplicate("Default GameObject BitMask: " + name + " already registered", 150);
    // An out-of-range layer has already entered the name map by the time it is dropped here.
    if (layer < 0 || layer >= kNumLayers)
        return;
    std::string& entry = registries.layerTable[layer];
    // Only an empty slot takes the name, so the first non-empty name wins, and registering an
    // empty name leaves the slot open.
    if (entry.empty())
        entry = name;
    else
        LogDuplicate("Default GameObject BitMask for name: " + name + " already registered", 155);
}

const std::string& TagToString(unsigned int tag)
{
    const std::map<unsigned int, std::string>& values = Registries().tagValues;
    auto found = values.find(tag);
    return found != values.end() ? found->second : EmptyString();
}

unsigned int StringToTag(const std::string& name)
{
    const std::map<std::string, unsigned int>& names = Registries().tagNames;
    auto found = names.find(name);
    // kUndefinedTag is -1, so a miss yields a value with all bits set.
    return found != names.end() ? found->second : static_cast<unsigned int>(kUndefinedTag);
}

std::vector<std::string> GetRegisteredTagNames(unsigned int first, unsigned int last)
{
    const std::map<unsigned int, std::string>& values = Registries().tagValues;
    std::vector<std::string> names;
    // Starts at the first registered value not below first and stops after last, so both bounds
    // are inclusive.
    for (auto it = values.lower_bound(first); it != values.end() && it->first <= last; ++it)
        names.push_back(it->second);
    return names;
}

const std::string& LayerToString(int layer)
{
    if (layer < 0 || layer >= kNumLayers)
        return EmptyString();
    return Registries().layerTable[layer];
}

int GetDefaultLayer()
{
    return kDefaultLayer;
}

// Narrows the value by halves (16, then 8, then 4 bits), adding each shift to the result, then
// looks up the remaining nibble. For 0x90, the 0xF0 test shifts the value to 9 with result 4, and
// kTable[9] = 3 gives 7. For 0, no test fires and kTable[0] gives -1.
int HighestBit(unsigned int value)
{
    static const int kTable[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    int result = 0;
    if (value & 0xFFFF0000u)
    {
        value >>= 16;
        result = 16;
    }
    if (value & 0xFF00u)
    {
        value >>= 8;
        result += 8;
    }
    if (value & 0xF0u)
    {
        value >>= 4;
        result += 4;
    }
    return result + kTable[value];
}
