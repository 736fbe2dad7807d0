#pragma once
#include <string>
#include <vector>

// The process-wide registries that name tag values and layers: built-in tags 0 to 7 and layers 0 to 7,
// user tags (20000 + their position in the stored list) and user layers 8 to 31 from the TagManager.
// Main thread only.

enum
{
    kUntagged = 0,
    kFirstUserTag = 20000,
    kLastUserTag = 30000,
    kUndefinedTag = -1,
    kNumLayers = 32,
    kFirstUserLayer = 8,
    kDefaultLayer = 0,
};

// Empties the registries, then registers the built-in tags and layers.
void RegisterDefaultTagsAndLayerMasks();
// Duplicate names or values keep the existing entry and are logged.
void RegisterTag(unsigned int tag, const std::string& name);
void RegisterLayer(int layer, const std::string& name);

// The name of a tag value; an empty string when it has none.
const std::string& TagToString(unsigned int tag);
// The value of a tag name; kUndefinedTag (all bits set) when it is not registered.
unsigned int StringToTag(const std::string& name);
// The names of the registered tags with values first..last inclusive, in ascending value order.
std::vector<std::string> GetRegisteredTagNames(unsigned int first, unsigned int last);
// The name of a layer (empty when none, or for an index outside 0..31).
const std::string& LayerToString(int layer);
int GetDefaultLayer();

// Index of the highest set bit; -1 for 0.
int HighestBit(unsigned int value);
