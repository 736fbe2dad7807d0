/*
 * Answers path lookups case-insensitively by lower-casing the query before equal_range on the
 * multimap, and serializes that multimap after the base manager's fields.
 */
#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/StringUtilities.h"

OXBEL_IMPLEMENT_CLASS(ResourceManager)

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(ToLowerString(path));
}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)
