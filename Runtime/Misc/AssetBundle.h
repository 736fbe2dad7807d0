#pragma once
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

// A bundle's entry for one asset: the run of preload-table entries it needs and the asset itself.
struct AssetInfo
{
    int preloadIndex = 0;
    int preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Lists the assets of a bundle by path, with the preload table of the objects each needs and a main asset.
// Read from asset files; no script interface loads bundles. Every bundle is kept through unused-asset
// collection (hide flags 4). Owned by its asset file.
class AssetBundle : public NamedObject
{
    OXBEL_DECLARE_CLASS(AssetBundle, NamedObject)
    DECLARE_OBJECT_SERIALIZE(AssetBundle)
    AssetBundle(BaseAllocator* allocator, ObjectCreationMode mode);

    // Equal keys are kept, in the order they were read.
    typedef std::multimap<std::string, AssetInfo> Container;

    bool SkipReferenceTracking() const override { return true; }

    const std::vector<PPtr<Object>>& GetPreloadTable() const { return m_PreloadTable; }
    const Container& GetContainer() const { return m_Container; }
    const AssetInfo& GetMainAsset() const { return m_MainAsset; }
    // For the data builder and tests.
    std::vector<PPtr<Object>>& GetPreloadTableForEditing() { return m_PreloadTable; }
    Container& GetContainerForEditing() { return m_Container; }
    void SetMainAsset(const AssetInfo& info) { m_MainAsset = info; }

private:
    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
};
