#pragma once
#include <map>
#include <utility>

// The two-way map between a stored object's (file index, local identifier) and its instance ID. Every ID it
// hands out is even, positive and new for the run. A reserved block gives the objects of one file being
// loaded completely computed IDs that are never stored. Guarded by the persistent manager's lock.
class Remapper
{
public:
    typedef std::pair<int, int> SerializedObjectIdentifier; // (file index, local identifier)

    Remapper();

    int GetOrCreateInstanceID(int fileIndex, int localIdentifier);
    // False (and fileIndex -1) when the ID is unknown.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, int& fileIndex, int& localIdentifier) const;
    bool IsInstanceIDMapped(int instanceID) const;
    // Maps an existing instance ID to (file index, local identifier), forgetting its previous mapping.
    void SetInstanceID(int instanceID, int fileIndex, int localIdentifier);
    void Remove(int instanceID);

    // A level's objects are numbered from 1 without large gaps; a block this long is far more than any needs.
    static constexpr int kMaxPreallocatedLocalIdentifier = 1 << 24;
    // Reserves IDs base + 2 * l for the local identifiers 0..highestLocalIdentifier of one file, at most up to
    // kMaxPreallocatedLocalIdentifier and never past the largest instance ID. While it is active, GetOrCreateInstanceID
    // answers 0 for that file's identifiers outside the block.
    void PreallocateIDs(int fileIndex, int highestLocalIdentifier);
    // The highest local identifier the active block holds.
    int GetPreallocatedLocalIdentifierLimit() const;
    void ClearPreallocatedIDs();
    bool IsInPreallocatedBlock(int instanceID) const
    {
        return m_PreallocatedFileIndex != -1 && instanceID >= m_ActivePreallocatedIDBase &&
               instanceID <= m_ActivePreallocatedIDEnd;
    }

    int GetHighestMappedInstanceID() const { return m_HighestMappedInstanceID; }
    // Raises the counter so file objects loaded later get IDs from highest + 2 upward.
    void RaiseHighestMappedInstanceID(int highest);

private:
    std::map<SerializedObjectIdentifier, int> m_SerializedObjectToInstanceID;
    std::map<int, SerializedObjectIdentifier> m_InstanceIDToSerializedObject;
    int m_HighestMappedInstanceID;
    int m_ActivePreallocatedIDBase;
    int m_ActivePreallocatedIDEnd;
    int m_PreallocatedFileIndex;
};
