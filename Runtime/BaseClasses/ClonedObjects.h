#pragma once
#include <cstddef>
#include <vector>

#include "Runtime/BaseClasses/LazyObjectPtr.h"

class Object;

// The objects of a set being cloned with their copies, ordered by the sources' instance IDs as the remap table of
// cloning is. Classes that fill a copy field by field ask it what the copy's references must be. Built by the
// cloning code for one cloning; main thread only.
class ClonedObjects
{
public:
    struct Entry
    {
        int sourceID;
        int copyID;
        Object* source;
        Object* copy;
    };

    void Reserve(size_t count) { m_Entries.reserve(count); }
    void Add(Object& source, Object& copy);
    // Orders the entries by source instance ID and indexes them by it; called once every copy is added, before
    // Remap.
    void Sort();
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    // What a copy holds where its source holds reference, as writing the source, reading it back into the copy
    // and remapping that through the table gives: the copy of the target when the target is cloned too, else
    // the target itself, or null when clearOutside is set. A resolved reference gives a resolved one, so the
    // copies need no look-up by ID later; an unresolved one stays an ID that is resolved and checked on use.
    LazyObjectPtr Remap(const LazyObjectPtr& reference, bool clearOutside) const;

private:
    // The entry of a source ID, or null. Every reference of every copy is looked up: a hash, not a search.
    const Entry* Find(int sourceID) const;

    std::vector<Entry> m_Entries;
    // Open addressing: entry index + 1 per slot, 0 for an empty slot; a power of two at least twice the entries.
    std::vector<int> m_Slots;
};
