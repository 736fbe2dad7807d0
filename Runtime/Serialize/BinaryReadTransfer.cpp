#define OXBEL_LOG_FILE "Runtime/Serialize/CacheWrap"
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/LogAssert.h"

BinaryReadTransfer::BinaryReadTransfer() : m_ActiveImage(nullptr), m_Images(), m_ActiveImageRequested(false) {}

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
