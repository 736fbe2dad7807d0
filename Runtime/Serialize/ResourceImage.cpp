// Loads a resource image's whole file into memory when it is built, and serves bounds-checked
// pointers into the loaded bytes.
#define OXBEL_LOG_FILE "Runtime/Serialize/CacheWrap"
#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Size(0), m_Path(path)
{
    if (streamed)
        return;
    std::string absolute = MakeAbsolutePath(path);
    m_Size = GetFileLength(absolute);
    // A length of zero or less leaves the image empty, so GetData then returns null.
    if (m_Size <= 0)
        return;
    m_Data.resize(static_cast<size_t>(m_Size));
    File file;
    if (!file.Open(absolute, File::kReadPermission) || file.Read(0, m_Data.data(), m_Size) != m_Size)
    {
        ErrorString("Resource image couldn't be loaded completely");
        // What was read is kept; offsets are checked against the whole size either way.
    }
}

bool ResourceImage::Contains(unsigned int offset, unsigned int size) const
{
    // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
    // wrongly pass.
    return static_cast<unsigned long long>(offset) + size <= m_Data.size();
}

const unsigned char* ResourceImage::GetData(unsigned int offset, unsigned int size) const
{
    // An empty image answers null even for a zero-byte request.
    if (!Contains(offset, size) || m_Data.empty())
        return nullptr;
    return m_Data.data() + offset;
}
