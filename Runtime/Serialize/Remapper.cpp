/*
 * Keeps two std::maps as mirror images, one from (file index, local identifier) to instance ID and
 * one back, and hands out new IDs by stepping one counter by 2. An active preallocated block
 * bypasses both maps: its IDs are computed from the local identifier. The counter is moved past
 * the block, so ordinary IDs never collide with it.
 */
#include "Runtime/Serialize/Remapper.h"

#include <algorithm>
#include <limits>

// The counter starts at 0, so the first ID handed out is 2; file index -1 means no block is
// active.
Remapper::Remapper()
    : m_HighestMappedInstanceID(0), m_ActivePreallocatedIDBase(0), m_ActivePreallocatedIDEnd(0),
      m_PreallocatedFileIndex(-1)
{
}

int Remapper::GetOrCreateInstanceID(int fileIndex, int localIdentifier)
{
    // Inside the block, ID = base + 2 × local: with base 102, local 5 gives 112.
    if (m_PreallocatedFileIndex != -1 && fileIndex == m_PreallocatedFileIndex)
    {
        if (localIdentifier < 0 || localIdentifier > GetPreallocatedLocalIdentifierLimit())
            return 0;
        return m_ActivePreallocatedIDBase + 2 * localIdentifier;
    }
    SerializedObjectIdentifier key(fileIndex, localIdentifier);
    auto found = m_SerializedObjectToInstanceID.find(key);
    if (found != m_SerializedObjectToInstanceID.end())
        return found->second;
    // Both maps are written together so each stays the inverse of the other.
    m_HighestMappedInstanceID += 2;
    m_SerializedObjectToInstanceID[key] = m_HighestMappedInstanceID;
    m_InstanceIDToSerializedObject[m_HighestMappedInstanceID] = key;
    return m_HighestMappedInstanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, int& fileIndex, int& localIdentifier) const
{
    // Inverse of the block formula: 112 with base 102 gives local (112 - 102) / 2 = 5.
    if (m_PreallocatedFileIndex != -1 && instanceID >= m_ActivePreallocatedIDBase &&
        instanceID <= m_ActivePreallocatedIDEnd)
    {
        fileIndex = m_PreallocatedFileIndex;
        localIdentifier = (instanceID - m_ActivePreallocatedIDBase) / 2;
        return true;
    }
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
    {
        fileIndex = -1;
        localIdentifier = 0;
        return false;
    }
    fileIndex = found->second.first;
    localIdentifier = found->second.second;
    return true;
}

bool Remapper::IsInstanceIDMapped(int instanceID) const
{
    int fileIndex, localIdentifier;
    return InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier);
}

void Remapper::SetInstanceID(int instanceID, int fileIndex, int localIdentifier)
{
    // Drops both the ID's old key and the key's old ID, so the new pair stays one to one in both
    // directions.
    Remove(instanceID);
    SerializedObjectIdentifier key(fileIndex, localIdentifier);
    auto previous = m_SerializedObjectToInstanceID.find(key);
    if (previous != m_SerializedObjectToInstanceID.end())
    {
        m_InstanceIDToSerializedObject.erase(previous->second);
        m_SerializedObjectToInstanceID.erase(previous);
    }
    m_SerializedObjectToInstanceID[key] = instanceID;
    m_InstanceIDToSerializedObject[instanceID] = key;
}

void Remapper::Remove(int instanceID)
{
    auto found = m_InstanceIDToSerializedObject.find(instanceID);
    if (found == m_InstanceIDToSerializedObject.end())
        return;
    m_SerializedObjectToInstanceID.erase(found->second);
    m_InstanceIDToSerializedObject.erase(found);
}

void Remapper::PreallocateIDs(int fileIndex, int highestLocalIdentifier)
{
    m_PreallocatedFileIndex = fileIndex;
    // The block starts right after the highest ID so far, and the clamp keeps base + 2 × highest
    // within int. Example: counter 100 and highest 10 give base 102, end 122, counter 122.
    m_ActivePreallocatedIDBase = m_HighestMappedInstanceID + 2;
    const int highest = std::clamp(
        highestLocalIdentifier, 0,
        std::min(kMaxPreallocatedLocalIdentifier, (std::numeric_limits<int>::max() - m_ActivePreallocatedIDBase) / 2));
    m_ActivePreallocatedIDEnd = m_ActivePreallocatedIDBase + 2 * highest;
    m_HighestMappedInstanceID = m_ActivePreallocatedIDEnd;
}

int Remapper::GetPreallocatedLocalIdentifierLimit() const
{
    return (m_ActivePreallocatedIDEnd - m_ActivePreallocatedIDBase) / 2;
}

void Remapper::ClearPreallocatedIDs()
{
    // The counter is not lowered, so a cleared block's IDs are never handed out again.
    m_ActivePreallocatedIDBase = 0;
    m_ActivePreallocatedIDEnd = 0;
    m_PreallocatedFileIndex = -1;
}

void Remapper::RaiseHighestMappedInstanceID(int highest)
{
    // Taking the maximum means the counter never moves down.
    m_HighestMappedInstanceID = std::max(m_HighestMappedInstanceID, highest);
}
