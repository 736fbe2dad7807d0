#include "Runtime/Serialize/BinaryWriteTransfer.h"

#include "Runtime/Serialize/PersistentReferences.h"

void BinaryWriteTransfer::SetupWrite(CacheBase& cache, int options)
{
    m_Flags = options;
    m_Cache.InitWrite(cache);
}

void BinaryWriteTransfer::TransferTypeless(int* byteCount, const char*, int)
{
    m_Cache.Write(*byteCount);
}

void BinaryWriteTransfer::TransferTypelessData(int byteCount, const void* data, int)
{
    if (byteCount > 0)
    {
        if (data)
            m_Cache.Write(data, byteCount);
        else
        {
            static const unsigned char kZeros[256] = {};
            for (int left = byteCount; left > 0; left -= 256)
                m_Cache.Write(kZeros, left < 256 ? left : 256);
        }
    }
    m_Cache.Align();
}

void BinaryWriteTransfer::TransferPPtr(int instanceID)
{
    int fileID = instanceID;
    int pathID = 0;
    if (m_Flags & kReadWriteFromSerializedFile)
        InstanceIDToFileIdentifiers(instanceID, fileID, pathID);
    m_Cache.Write(fileID);
    m_Cache.Write(pathID);
}
