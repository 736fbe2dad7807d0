/*
 * Serializes the user tags and all 32 layer names of the global tag registries. Writing gathers
 * them from the registries; reading fills local copies and then rebuilds the registries from the
 * defaults plus the stored user entries.
 */
#include "Runtime/BaseClasses/TagManager.h"

#include <map>
#include <vector>

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Format.h"

OXBEL_IMPLEMENT_CLASS(TagManager)

namespace
{
const int kLayerMetaFlags = 0x800;
const int kBuiltinLayerMetaFlags = 0x810;

// The names of the registered user tags in ascending value order, always ending in exactly one empty name.
std::vector<std::string> GatherUserTags()
{
    // The empty name is added only when the list is empty or its last name is not already empty.
    std::vector<std::string> tags = GetRegisteredTagNames(kFirstUserTag, kLastUserTag);
    if (tags.empty() || !tags.back().empty())
        tags.push_back(std::string());
    return tags;
}
} // namespace

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::vector<std::string> tags;
    std::string layers[kNumLayers];
    if (!TransferFunction::IsReading())
    {
        tags = GatherUserTags();
        for (int layer = 0; layer < kNumLayers; ++layer)
            layers[layer] = LayerToString(layer);
    }

    transfer.Transfer(tags, "tags", kLayerMetaFlags);
    for (int layer = 0; layer < kNumLayers; ++layer)
    {
        // Built-in layers 0 to 7 are still written and read under their own keys with
        // kBuiltinLayerMetaFlags, but only the user layers are registered back.
        bool builtin = layer < kFirstUserLayer;
        std::string name = Format(builtin ? "Builtin Layer %d" : "User Layer %d", layer);
        transfer.Transfer(layers[layer], name.c_str(), builtin ? kBuiltinLayerMetaFlags : kLayerMetaFlags);
    }

    if (TransferFunction::IsReading())
    {
        // Resets the registries to the built-ins before the stored entries go in, so the stored
        // names of built-in layers are ignored. Tag i of the list gets value kFirstUserTag + i:
        // tags "Enemy" and "" become 20000 and 20001.
        RegisterDefaultTagsAndLayerMasks();
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTag(kFirstUserTag + static_cast<unsigned int>(i), tags[i]);
        for (int layer = kFirstUserLayer; layer < kNumLayers; ++layer)
            RegisterLayer(layer, layers[layer]);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)
