/*
 * Builds a lookup from source instance ID to clone entry. Add appends the pairs, and Sort orders
 * them and fills an open-addressing slot table. Remap uses Find to turn a reference held by a
 * source into the one the copy must hold. Find answers null until Sort has filled the slots.
 */
#include "Runtime/BaseClasses/ClonedObjects.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"

void ClonedObjects::Add(Object& source, Object& copy)
{
    m_Entries.push_back(Entry{source.GetInstanceID(), copy.GetInstanceID(), &source, &copy});
}

namespace
{
size_t ClonedSourceSlot(int sourceID, size_t mask)
{
    // The slot of a source ID: the product's bits from the eighth bit upward, masked to the
    // power-of-two table size.
    return (static_cast<uint32_t>(sourceID) * 0x9E3779B1u >> 7) & mask;
}
} // namespace

void ClonedObjects::Sort()
{
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b)
              { return a.sourceID != b.sourceID ? a.sourceID < b.sourceID : a.copyID < b.copyID; });
    // Picks the smallest power of two, at least 16, that holds twice the entries. For example, 10
    // entries give 32 slots, so at least half the slots stay empty.
    size_t slotCount = 16;
    while (slotCount < 2 * m_Entries.size())
        slotCount *= 2;
    m_Slots.assign(slotCount, 0);
    const size_t mask = slotCount - 1;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        // A source met twice keeps its first entry in the sorted order.
        const int sourceID = m_Entries[i].sourceID;
        size_t slot = ClonedSourceSlot(sourceID, mask);
        // Linear probing stops at an empty slot, or at the slot that already holds this source ID.
        while (m_Slots[slot] != 0 && m_Entries[static_cast<size_t>(m_Slots[slot] - 1)].sourceID != sourceID)
            slot = (slot + 1) & mask;
        if (m_Slots[slot] == 0)
            m_Slots[slot] = static_cast<int>(i) + 1;
    }
}

const ClonedObjects::Entry* ClonedObjects::Find(int sourceID) const
{
    if (m_Slots.empty())
        return nullptr;
    const size_t mask = m_Slots.size() - 1;
    // The probe always ends, because the half-empty table always has an empty slot.
    for (size_t slot = ClonedSourceSlot(sourceID, mask); m_Slots[slot] != 0; slot = (slot + 1) & mask)
    {
        const Entry& entry = m_Entries[static_cast<size_t>(m_Slots[slot] - 1)];
        if (entry.sourceID == sourceID)
            return &entry;
    }
    return nullptr;
}

LazyObjectPtr ClonedObjects::Remap(const LazyObjectPtr& reference, bool clearOutside) const
{
    // A null reference comes back as it is, without a lookup.
    if (reference.IsNull())
        return reference;
    LazyObjectPtr result;
    if (const Entry* found = Find(reference.GetInstanceID()))
    {
        if (reference.IsResolved())
            result.SetObject(found->copy);
        else
            result.SetInstanceID(found->copyID);
    }
    else if (!clearOutside)
        result = reference;
    return result;
}
