/*
 * Decides the new instance ID of each reference during a remap transfer, and runs such a transfer
 * over one object with a given sorted table.
 */
#include "Runtime/Serialize/RemapFunctorVectorMap.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeFlags.h"

int RemapFunctorVectorMap::GenerateID(int instanceID, int metaFlags)
{
    // The checks run in a fixed order: cleared when both flag words hold the clear bit, kept when
    // unmapped, looked up, cleared when absent, and finally cleared when no file knows it.
    if ((metaFlags & kClearOnRemapMask) && (m_Options & kClearOnRemapMask))
        return 0;
    if (metaFlags & kNoRemapMask)
        return instanceID;
    // Binary search on the old ID alone, so the table must be sorted by its first member; among
    // repeated old IDs the first wins.
    auto found =
        std::lower_bound(m_Map.begin(), m_Map.end(), std::make_pair(instanceID, 0),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    if (found != m_Map.end() && found->first == instanceID)
        return found->second;
    if (metaFlags & kClearIfNotInMapMask)
        return 0;
    if (m_Options & kReadWriteFromSerializedFile)
    {
        PersistentManager* manager = GetPersistentManagerPtr();
        if (!manager || !manager->HasPathNameForInstanceID(instanceID))
            return 0;
    }
    return instanceID;
}

void RemapPPtrsInObject(Object& object, const RemapFunctorVectorMap::Map& map, int options)
{
    // The functor and the table it refers to must live until the transfer returns.
    RemapFunctorVectorMap functor(map, options);
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    object.VirtualRedirectTransfer(transfer);
}
