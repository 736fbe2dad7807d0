/*
 * Registers AssetBundle with the object system and serialises it. The base-class fields come
 * first, then, under format version 2, the preload table, the path-to-asset container and the main
 * asset. A new bundle gets hide flags 4 in its constructor, whether it is created in code or read
 * from a file.
 */
#include "Runtime/Misc/AssetBundle.h"

#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(AssetBundle)

namespace
{
// Only the third hide-flag bit: makes the bundle a root of unused-asset collection.
const int kBundleHideFlags = 4;
} // namespace

template <class TransferFunction> void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

AssetBundle::AssetBundle(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode)
{
    SetHideFlags(kBundleHideFlags);
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    // The NamedObject fields must precede the bundle's own fields, since reading expects the same
    // field order as writing.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)
