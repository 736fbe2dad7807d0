#define OXBEL_LOG_FILE "Runtime/Serialize/CacheWrap"
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/PersistentReferences.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"

BinaryReadTransfer::BinaryReadTransfer() : m_ActiveImage(nullptr), m_Images(), m_ActiveImageRequested(false), m_Flags(0)
{
}

void BinaryReadTransfer::SetupRead(CacheBase& cache, int start, int size, int options)
{
    m_Flags = options;
    m_Cache.InitRead(cache, start, size);
}

bool BinaryReadTransfer::CheckCount(int count, int elementBytes)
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

void BinaryReadTransfer::TransferTypeless(int* byteCount, const char*, int)
{
    int count = 0;
    m_Cache.Read(count);
    *byteCount = CheckCount(count, 1) ? count : 0;
}

void BinaryReadTransfer::TransferTypelessData(int byteCount, void* data, int)
{
    if (byteCount <= 0)
        return;
    if (data)
        m_Cache.Read(data, byteCount);
    else
        m_Cache.Skip(byteCount);
    m_Cache.Align();
}

int BinaryReadTransfer::TransferPPtr()
{
    int fileID = 0;
    int pathID = 0;
    m_Cache.Read(fileID);
    m_Cache.Read(pathID);
    if (m_Flags & kReadWriteFromSerializedFile)
        return FileIdentifiersToInstanceID(fileID, pathID);
    return fileID;
}

void BinaryReadTransfer::SetResourceImage(int index, ResourceImage* image)
{
    if (index >= 0 && index < kResourceImageCount)
        m_Images[index] = image;
}

void BinaryReadTransfer::ActivateResourceImage(int index)
{
    m_ActiveImage = index >= 0 && index < kResourceImageCount ? m_Images[index] : nullptr;
    m_ActiveImageRequested = true;
}

const unsigned char* BinaryReadTransfer::GetResourceImageData(unsigned int offset, unsigned int size)
{
    const unsigned char* data = m_ActiveImage ? m_ActiveImage->GetData(offset, size) : nullptr;
    if (!data)
    {
        CacheBase* cache = m_Cache.GetCache();
        ErrorString("Resource image for '" + (cache ? cache->GetPathName() : std::string()) + "' couldn't be loaded!");
    }
    return data;
}

std::string BinaryReadTransfer::GetResourceImagePath() const
{
    return m_ActiveImage ? m_ActiveImage->GetPath() : std::string();
}

void BinaryReadTransfer::ReadFromActiveResourceImage()
{
    unsigned int size = 0;
    unsigned int offset = 0;
    m_Cache.Read(size);
    m_Cache.Read(offset);
    GetResourceImageData(offset, size);
    m_ActiveImage = nullptr;
    m_ActiveImageRequested = false;
}
