#include "Runtime/Serialize/BinaryReadTransferBase.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/PersistentReferences.h"
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"
#include "Runtime/Utilities/Format.h"

template <class Derived, bool kSwapsBytes>
void BinaryReadTransferBase<Derived, kSwapsBytes>::SetupRead(CacheBase& cache, int start, int size, int options)
{
    m_Flags = options;
    m_Cache.InitRead(cache, start, size);
}

template <class Derived, bool kSwapsBytes>
bool BinaryReadTransferBase<Derived, kSwapsBytes>::CheckCount(int count, int elementBytes)
{
    if (m_Cache.IsOutOfBounds())
        return false;
    long long needed = static_cast<long long>(count) * (elementBytes > 0 ? elementBytes : 1);
    if (count < 0 || needed > m_Cache.GetBytesLeft())
    {
        m_Cache.ReportCorrupted(Format("Array size %d out of bounds!", count));
        return false;
    }
    return true;
}

template <class Derived, bool kSwapsBytes>
void BinaryReadTransferBase<Derived, kSwapsBytes>::TransferTypeless(int* byteCount, const char*, int)
{
    int count = 0;
    ReadPrimitive(count);
    *byteCount = CheckCount(count, 1) ? count : 0;
}

template <class Derived, bool kSwapsBytes>
void BinaryReadTransferBase<Derived, kSwapsBytes>::TransferTypelessData(int byteCount, void* data, int)
{
    if (byteCount <= 0)
        return;
    if (data)
        m_Cache.Read(data, byteCount);
    else
        m_Cache.Skip(byteCount);
    m_Cache.Align();
}

template <class Derived, bool kSwapsBytes> int BinaryReadTransferBase<Derived, kSwapsBytes>::TransferPPtr()
{
    int fileID = 0;
    int pathID = 0;
    ReadPrimitive(fileID);
    ReadPrimitive(pathID);
    if (m_Flags & kReadWriteFromSerializedFile)
        return FileIdentifiersToInstanceID(fileID, pathID);
    return fileID;
}

// The out-of-line members, compiled once for each of the two read kinds.
template class BinaryReadTransferBase<BinaryReadTransfer, false>;
template class BinaryReadTransferBase<SwappedBinaryReadTransfer, true>;
