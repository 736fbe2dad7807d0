#pragma once
#include <cstddef>
#include <cstdint>

class Object;

// The process-wide map from instance ID to live object: an open-addressing hash table with triangular probing,
// tombstones for erased entries and lazy shrinking on the next insertion. Keys -1 (empty) and -2 (deleted)
// never denote objects. Callers that change it hold the object lock.
class InstanceIDToObjectMap
{
public:
    // The class ID fills what would be padding: walks that select objects by class need not read the objects.
    struct Entry
    {
        int32_t key;
        int32_t classID;
        Object* object;
    };

    static const int32_t kEmptyKey = -1;
    static const int32_t kDeletedKey = -2;
    // Class of an entry inserted without one; such entries are selected by reading the object.
    static constexpr int32_t kUnknownClassID = -1;
    static const size_t kMinBuckets = 32;
    static const size_t kPrefetchDistance = 16;

    // bucketCount is rounded up to a power of two, never below 32. The engine's map starts with 131072.
    explicit InstanceIDToObjectMap(size_t bucketCount);
    ~InstanceIDToObjectMap();
    InstanceIDToObjectMap(const InstanceIDToObjectMap&) = delete;
    InstanceIDToObjectMap& operator=(const InstanceIDToObjectMap&) = delete;

    // Null when the key is absent (or is one of the two reserved keys).
    Object* Find(int32_t key) const
    {
        if (key == kEmptyKey || key == kDeletedKey)
            return nullptr;
        size_t mask = m_BucketCount - 1;
        size_t bucket = Hash(key) & mask;
        for (size_t step = 1;; ++step)
        {
            const Entry& entry = m_Buckets[bucket];
            if (entry.key == key)
                return entry.object;
            if (entry.key == kEmptyKey)
                return nullptr;
            bucket = (bucket + step) & mask;
        }
    }
    bool Contains(int32_t key) const { return Find(key) != nullptr; }

    // An existing key keeps its first object. Answers whether the pair was added. classID is the object's class,
    // which never changes while the object is registered.
    bool Insert(int32_t key, Object* object, int32_t classID = kUnknownClassID);
    // Erasing an absent key does nothing. Answers whether an entry was erased.
    bool Erase(int32_t key);
    // Sizes the table at once for count more insertions (after the shrink an insertion would do first), so
    // that registering a whole batch rehashes at most once instead of at every doubling.
    void Reserve(size_t count);

    size_t GetBucketCount() const { return m_BucketCount; }
    // Live entries.
    size_t GetSize() const { return m_Elements - m_Deleted; }
    size_t GetDeletedCount() const { return m_Deleted; }
    size_t GetEnlargeThreshold() const { return m_EnlargeThreshold; }
    size_t GetShrinkThreshold() const { return m_ShrinkThreshold; }

    // Live entries in bucket order (hash order, not creation order).
    template <class Visitor> void ForEach(Visitor&& visitor) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            // Visitors usually read the object itself; start fetching one a few entries ahead.
            if (i + kPrefetchDistance < m_BucketCount)
                __builtin_prefetch(m_Buckets[i + kPrefetchDistance].object);
            const Entry& entry = m_Buckets[i];
            if (entry.key != kEmptyKey && entry.key != kDeletedKey)
                visitor(entry.key, entry.object);
        }
    }

    // The same, visitor(key, classID, object), classID as given to Insert. Reads no object ahead.
    template <class Visitor> void ForEachWithClassID(Visitor&& visitor) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            const Entry& entry = m_Buckets[i];
            if (entry.key != kEmptyKey && entry.key != kDeletedKey)
                visitor(entry.key, entry.classID, entry.object);
        }
    }

    // Robert Jenkins' 32-bit integer hash.
    static uint32_t Hash(int32_t key)
    {
        uint32_t a = static_cast<uint32_t>(key);
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    }

private:
    // A bucket array the table has moved out of, kept to be filled again: when a scene's objects are destroyed
    // and as many are made again, the table shrinks and grows back through arrays whose pages are in place
    // already, instead of faulting in megabytes of fresh ones at every doubling.
    struct SpareArray
    {
        Entry* buckets = nullptr;
        size_t capacity = 0;
    };
    static const size_t kSpareArrays = 2;

    void Rebuild(size_t bucketCount);
    void ShrinkIfNeeded();
    void ResizeForInsertion();
    static size_t SizeFor(size_t count);
    // The smallest spare array of at least bucketCount entries, taken out of the spares, or a new one.
    Entry* TakeArray(size_t bucketCount, size_t& capacity);
    // Keeps an array of a huge page or more as a spare (in place of a smaller one), else frees it.
    void ReleaseArray(Entry* buckets, size_t capacity);

    Entry* m_Buckets = nullptr;
    size_t m_Capacity = 0; // entries m_Buckets has room for, at least m_BucketCount
    SpareArray m_Spares[kSpareArrays];
    size_t m_BucketCount = 0;
    size_t m_Elements = 0; // live plus deleted
    size_t m_Deleted = 0;
    size_t m_ShrinkThreshold = 0;
    size_t m_EnlargeThreshold = 0;
    bool m_ConsiderShrink = false;
};

// The engine's one map (read-only view, for diagnostics and tests).
const InstanceIDToObjectMap& GetInstanceIDToObjectMap();
// InstanceIDToObjectMap::Reserve on the engine's map. Caller holds the object lock.
void ReserveInstanceIDToObjectMap(size_t count);
