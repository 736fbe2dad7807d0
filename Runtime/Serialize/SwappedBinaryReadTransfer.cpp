/*
 * Reads data in the opposite byte order from a cache range, checking every array count against the
 * bytes that remain before trusting it. References come back as instance IDs when reading a
 * serialized file.
 */
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"

#include "Runtime/Serialize/PersistentReferences.h"
#include "Runtime/Utilities/Format.h"

void SwappedBinaryReadTransfer::SetupRead(CacheBase& cache, int start, int size, int options)
{
    m_Flags = options;
    m_Cache.InitRead(cache, start, size);
}

bool SwappedBinaryReadTransfer::CheckCount(int count, int elementBytes)
{
    // A cache already out of bounds has reported the corruption, so this fails without a second
    // report.
    if (m_Cache.IsOutOfBounds())
        return false;
    // The product is computed in 64 bits so a huge count cannot overflow; an element size of 0 or
    // less counts as 1 byte.
    long long needed = static_cast<long long>(count) * (elementBytes > 0 ? elementBytes : 1);
    if (count < 0 || needed > m_Cache.GetBytesLeft())
    {
        m_Cache.ReportCorrupted(Format("Array size %d out of bounds!", count));
        return false;
    }
    return true;
}

void SwappedBinaryReadTransfer::TransferTypeless(int* byteCount, const char*, int)
{
    int count = 0;
    ReadSwapped(count);
    *byteCount = CheckCount(count, 1) ? count : 0;
}

void SwappedBinaryReadTransfer::TransferTypelessData(int byteCount, void* data, int)
{
    if (byteCount <= 0)
        return;
    // Without a destination the bytes are skipped; either way the read position is aligned
    // afterwards.
    if (data)
        m_Cache.Read(data, byteCount);
    else
        m_Cache.Skip(byteCount);
    m_Cache.Align();
}

int SwappedBinaryReadTransfer::TransferPPtr()
{
    int fileID = 0;
    int pathID = 0;
    ReadSwapped(fileID);
    ReadSwapped(pathID);
    // Outside a serialized file the first word is already the instance ID, and the path ID is read
    // only to consume it.
    if (m_Flags & kReadWriteFromSerializedFile)
        return FileIdentifiersToInstanceID(fileID, pathID);
    return fileID;
}
