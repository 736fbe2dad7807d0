#pragma once
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

// The objects to load ahead of a level, stored at local file ID 1 of the level's shared-assets file. Owned by
// its asset file.
class PreloadData : public NamedObject
{
    OXBEL_DECLARE_CLASS(PreloadData, NamedObject)
    DECLARE_OBJECT_SERIALIZE(PreloadData)
    PreloadData(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}

    const std::vector<PPtr<Object>>& GetAssets() const { return m_Assets; }
    std::vector<PPtr<Object>>& GetAssetsForEditing() { return m_Assets; }

private:
    std::vector<PPtr<Object>> m_Assets;
};
