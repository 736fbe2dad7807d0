/*
 * Maps instance IDs to their object and class ID in an open-addressing hash table whose bucket
 * count is a power of two, probed from the hashed bucket with steps of 1, 2, 3 and so on. Erase
 * leaves a tombstone key, so m_Elements counts live entries plus tombstones and m_Deleted counts
 * the tombstones. Growth is checked before each insertion, while Erase only flags a shrink that
 * the next Insert or Reserve carries out. Either way, Rebuild copies the live entries into a fresh
 * array, and large arrays it releases are kept as spares for later rebuilds.
 */
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"

#include <cstdlib>
#include <utility>

#include "Runtime/Allocator/LargeRegion.h"

namespace
{
// The table grows once live entries plus tombstones would pass half the buckets, which leaves
// empty buckets for every probe to stop on.
const double kEnlargeFactor = 0.5;
// Shrinking is considered when live entries fall below a fifth of the buckets.
const double kShrinkFactor = 0.2;
} // namespace

InstanceIDToObjectMap::InstanceIDToObjectMap(size_t bucketCount)
{
    size_t size = kMinBuckets;
    while (size < bucketCount)
        size *= 2;
    Rebuild(size);
}

InstanceIDToObjectMap::~InstanceIDToObjectMap()
{
    free(m_Buckets);
    for (SpareArray& spare : m_Spares)
        free(spare.buckets);
}

size_t InstanceIDToObjectMap::SizeFor(size_t count)
{
    size_t size = kMinBuckets;
    // Doubles until count is below half the size: with 64 buckets, a count of 32 is not below 32,
    // so the size goes on to 128.
    while (static_cast<double>(count) >= static_cast<double>(size) * kEnlargeFactor)
        size *= 2;
    return size;
}

InstanceIDToObjectMap::Entry* InstanceIDToObjectMap::TakeArray(size_t bucketCount, size_t& capacity)
{
    // Best fit: the smallest spare at least bucketCount long is taken and its slot emptied, so the
    // capacity handed back may exceed bucketCount.
    SpareArray* best = nullptr;
    for (SpareArray& spare : m_Spares)
        if (spare.buckets && spare.capacity >= bucketCount && (!best || spare.capacity < best->capacity))
            best = &spare;
    if (best)
    {
        Entry* buckets = best->buckets;
        capacity = best->capacity;
        *best = SpareArray();
        return buckets;
    }
    // Every access to the table is a random one: a table of megabytes on ordinary pages would miss the TLB on
    // nearly each, and filling a new one would fault page after page.
    capacity = bucketCount;
    return static_cast<Entry*>(AllocateLargeRegion(bucketCount * sizeof(Entry)));
}

void InstanceIDToObjectMap::ReleaseArray(Entry* buckets, size_t capacity)
{
    // Only arrays of at least kHugePageBytes are kept; one replaces the smallest spare when it is
    // larger, and whichever array loses is freed.
    if (capacity * sizeof(Entry) >= kHugePageBytes)
    {
        SpareArray* smallest = &m_Spares[0];
        for (SpareArray& spare : m_Spares)
            if (spare.capacity < smallest->capacity)
                smallest = &spare;
        if (smallest->capacity < capacity)
        {
            std::swap(buckets, smallest->buckets);
            std::swap(capacity, smallest->capacity);
        }
    }
    free(buckets);
}

void InstanceIDToObjectMap::Rebuild(size_t bucketCount)
{
    Entry* old = m_Buckets;
    size_t oldCount = m_BucketCount;
    size_t oldCapacity = m_Capacity;

    // m_Capacity receives the real length of the array taken, which ReleaseArray needs later; only
    // its first bucketCount entries are used.
    m_Buckets = TakeArray(bucketCount, m_Capacity);
    if (!m_Buckets)
        abort(); // the ID map is the engine's spine; without it no object can be found
    for (size_t i = 0; i < bucketCount; ++i)
        m_Buckets[i] = {kEmptyKey, kUnknownClassID, nullptr};
    m_BucketCount = bucketCount;
    m_EnlargeThreshold = static_cast<size_t>(static_cast<double>(bucketCount) * kEnlargeFactor);
    m_ShrinkThreshold = static_cast<size_t>(static_cast<double>(bucketCount) * kShrinkFactor);
    m_Elements = 0;
    m_Deleted = 0;

    size_t mask = bucketCount - 1;
    // Keys in the old table are distinct, so each live entry goes into the first empty bucket of
    // its probe without a duplicate check, and dropping the tombstones leaves m_Elements equal to
    // the live count.
    for (size_t i = 0; i < oldCount; ++i)
    {
        const Entry& entry = old[i];
        if (entry.key == kEmptyKey || entry.key == kDeletedKey)
            continue;
        size_t bucket = Hash(entry.key) & mask;
        for (size_t step = 1; m_Buckets[bucket].key != kEmptyKey; ++step)
            bucket = (bucket + step) & mask;
        m_Buckets[bucket] = entry;
        ++m_Elements;
    }
    ReleaseArray(old, oldCapacity);
}

void InstanceIDToObjectMap::ShrinkIfNeeded()
{
    size_t live = m_Elements - m_Deleted;
    if (live < m_ShrinkThreshold && m_BucketCount > kMinBuckets)
    {
        size_t size = m_BucketCount / 2;
        while (size > kMinBuckets && static_cast<double>(live) < static_cast<double>(size) * kShrinkFactor)
            size /= 2;
        Rebuild(size);
    }
    m_ConsiderShrink = false;
}

void InstanceIDToObjectMap::ResizeForInsertion()
{
    if (m_ConsiderShrink)
        ShrinkIfNeeded();
    // A rebuild is sized for live entries only and may keep the size: with 128 buckets holding 40
    // live entries and 24 tombstones, the next insert gives 65 > 64, and SizeFor(41) is 128 when
    // kMinBuckets is at most 128, so the rebuild only clears the tombstones.
    if (m_BucketCount > 0 && m_Elements + 1 <= m_EnlargeThreshold)
        return;
    if (SizeFor(m_Elements + 1) > m_BucketCount)
        Rebuild(SizeFor(m_Elements - m_Deleted + 1));
}

void InstanceIDToObjectMap::Reserve(size_t count)
{
    if (m_ConsiderShrink)
        ShrinkIfNeeded();
    if (m_Elements + count > m_EnlargeThreshold)
        Rebuild(SizeFor(m_Elements - m_Deleted + count));
}

bool InstanceIDToObjectMap::Insert(int32_t key, Object* object, int32_t classID)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    ResizeForInsertion();

    size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(key) & mask;
    size_t firstDeleted = m_BucketCount;
    // The probe runs on past tombstones to an empty bucket, because the key may sit further along;
    // the load limit ensures an empty bucket exists.
    for (size_t step = 1;; ++step)
    {
        Entry& entry = m_Buckets[bucket];
        if (entry.key == key)
            return false;
        if (entry.key == kEmptyKey)
            break;
        if (entry.key == kDeletedKey && firstDeleted == m_BucketCount)
            firstDeleted = bucket;
        bucket = (bucket + step) & mask;
    }

    // Reusing a tombstone leaves m_Elements unchanged, since that bucket was already counted.
    if (firstDeleted != m_BucketCount)
    {
        m_Buckets[firstDeleted] = {key, classID, object};
        --m_Deleted;
    }
    else
    {
        m_Buckets[bucket] = {key, classID, object};
        ++m_Elements;
    }
    return true;
}

bool InstanceIDToObjectMap::Erase(int32_t key)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    size_t mask = m_BucketCount - 1;
    size_t bucket = Hash(key) & mask;
    for (size_t step = 1;; ++step)
    {
        Entry& entry = m_Buckets[bucket];
        if (entry.key == key)
        {
            // A tombstone rather than an empty key, so probes for keys placed beyond this bucket
            // still pass over it; m_Elements keeps counting the bucket.
            entry = {kDeletedKey, kUnknownClassID, nullptr};
            ++m_Deleted;
            m_ConsiderShrink = true;
            return true;
        }
        if (entry.key == kEmptyKey)
            return false;
        bucket = (bucket + step) & mask;
    }
}
