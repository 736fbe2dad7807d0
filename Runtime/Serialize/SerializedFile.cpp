// Reads a serialized file's header and metadata into a sorted object table and a list of external
// references, then reads single objects from it on demand. InitializeRead or InitializeMemory
// installs a cache and calls Initialize, which runs ReadHeader and then ReadMetadata; the lookups
// have a table to search only after that. Every lookup is a binary search over m_Objects, which
// ReadMetadata leaves sorted by path ID with no repeats and DestroyObject keeps sorted. ReadObject
// picks the plain or the byte-swapped reader from the metadata's byte-order mark and lets the
// object's own transfer routine consume its byte range.
#define OXBEL_LOG_FILE "Runtime/Serialize/SerializedFile"
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Misc/EngineVersion.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Reads four bytes most significant first, whatever the machine order: bytes 00 00 01 00 give 256.
// The header is always decoded this way, before the byte-order mark is known.
unsigned int FromBigEndian(const unsigned char* bytes)
{
    return (static_cast<unsigned int>(bytes[0]) << 24) | (static_cast<unsigned int>(bytes[1]) << 16) |
           (static_cast<unsigned int>(bytes[2]) << 8) | bytes[3];
}

// Cursor over the metadata block. Every field is checked against the block's end; a field that does not
// fit fails the whole file.
class MetadataCursor
{
public:
    // Holds the block by reference, so the vector must outlive the cursor; swap makes multi-byte
    // fields read big-endian.
    MetadataCursor(const std::vector<unsigned char>& data, bool swap)
        : m_Data(data), m_Position(0), m_Swap(swap), m_IsValid(true)
    {
    }

    bool IsValid() const { return m_IsValid; }

    // Fails and stays invalid once fewer than size bytes remain; after that every read returns 0
    // or an empty string, so a caller can read many fields and test IsValid once. m_Position never
    // passes the block's size, so the subtraction cannot wrap.
    unsigned int ReadUInt(int size)
    {
        if (!m_IsValid || m_Data.size() - m_Position < static_cast<size_t>(size))
        {
            m_IsValid = false;
            return 0;
        }
        unsigned long long value = 0;
        // With bytes 01 02 and size 2, the unswapped read takes index 1 then 0 and gives 0x0201;
        // the swapped read gives 0x0102.
        for (int i = 0; i < size; ++i)
        {
            // Native order is little-endian on every supported machine; swapped data is big-endian.
            int index = m_Swap ? i : size - 1 - i;
            value = (value << 8) | m_Data[m_Position + static_cast<size_t>(index)];
        }
        m_Position += static_cast<size_t>(size);
        return static_cast<unsigned int>(value);
    }

    // Up to the first NUL or the end of the block; the cursor steps past the terminator.
    std::string ReadString()
    {
        if (!m_IsValid)
            return std::string();
        size_t end = m_Position;
        // An unterminated string runs to the block's end and is returned without marking the
        // cursor invalid.
        while (end < m_Data.size() && m_Data[end] != 0)
            ++end;
        std::string text(reinterpret_cast<const char*>(m_Data.data()) + m_Position, end - m_Position);
        // Clamped so that a string ending at the block's end leaves the cursor at its size rather
        // than past it, keeping ReadUInt's arithmetic valid.
        m_Position = std::min(end + 1, m_Data.size());
        return text;
    }

private:
    const std::vector<unsigned char>& m_Data;
    size_t m_Position;
    bool m_Swap;
    bool m_IsValid;
};
} // namespace

// These defaults stand until Initialize and the header and metadata reads replace them.
SerializedFile::SerializedFile()
    : m_Version(kCurrentFormatVersion), m_ReadOffset(0), m_EngineVersion(kEngineVersion), m_IsSwapped(false),
      m_IsDirty(false), m_IsMemoryFile(false), m_Options(0), m_TargetPlatform(-2), m_Cache(nullptr), m_ResourceImages()
{
}

SerializedFile::~SerializedFile()
{
    delete m_Cache;
}

// resourceImages, when not null, must point at kResourceImageCount entries; this class never
// deletes them and hands them to each unswapped object read.
bool SerializedFile::InitializeRead(const std::string& path, ResourceImage* const* resourceImages, int blockSize,
                                    int blockLimit, int options)
{
    delete m_Cache;
    m_Cache = new FileCacherRead(path, blockSize, blockLimit);
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = resourceImages ? resourceImages[i] : nullptr;
    return Initialize(options);
}

bool SerializedFile::InitializeMemory(const std::string&, const std::vector<unsigned char*>& blocks, int byteSize,
                                      int readOffset, int options)
{
    // m_ReadOffset must be set before Initialize, because ReadHeader finds the header and checks
    // the length relative to it.
    m_IsMemoryFile = true;
    m_ReadOffset = readOffset;
    delete m_Cache;
    m_Cache = new MemoryCacherReadBlocks(blocks, byteSize);
    return Initialize(options);
}

// The swap flag from options is only a starting value, because ReadMetadata replaces it with the
// file's own byte-order mark; kSerializedFileOption is added to every object read.
bool SerializedFile::Initialize(int options)
{
    m_Version = kCurrentFormatVersion;
    m_EngineVersion = kEngineVersion;
    m_IsSwapped = (options & kSwapEndianess) != 0;
    m_Options = options | kSerializedFileOption;
    return ReadHeader();
}

// Asset files are outside input: a file refused for damage is named with its fault, once per opening.
bool SerializedFile::Refuse(const std::string& fault) const
{
    ErrorString(Format("The serialized file \"%s\" is damaged and is not loaded: %s.",
                       m_Cache ? m_Cache->GetPathName().c_str() : "", fault.c_str()));
    return false;
}

bool SerializedFile::ReadHeader()
{
    long long cacheLength = m_Cache->GetFileLength();
    // The 12-byte header must fit after m_ReadOffset: with 1000 bytes, offsets 0 through 988 pass.
    if (cacheLength <= 11 || m_ReadOffset < 0 || m_ReadOffset > cacheLength - 12)
        return Refuse(Format("it is shorter than its header (%lld bytes)", cacheLength));
    unsigned char header[12];
    m_Cache->DirectRead(header, m_ReadOffset, 12);
    unsigned int metadataSize = FromBigEndian(header);
    unsigned int fileSize = FromBigEndian(header + 4);
    unsigned int version = FromBigEndian(header + 8);
    if (metadataSize == 0xFFFFFFFFu)
        return Refuse("bad metadata size");
    // The stated size must match the bytes after the offset exactly, so both trailing and missing
    // bytes refuse the file.
    if (static_cast<long long>(m_ReadOffset) + fileSize != cacheLength)
        return Refuse(Format("its header gives %u bytes but it holds %lld", fileSize, cacheLength - m_ReadOffset));
    if (metadataSize > fileSize)
        return Refuse(Format("its metadata (%u bytes) is larger than the file", metadataSize));
    // Versions 0 and 2 through 8 are accepted.
    if (version == 1 || version > 8)
        return Refuse(Format("format version %u is not supported", version));
    m_Version = static_cast<int>(version);
    // The metadata sits at the end of the file: fileSize 1000 with metadataSize 100 puts it at
    // 900, and every object's data must end by 900.
    unsigned int metadataOffset = fileSize - metadataSize;
    // The header itself is not object data, and the metadata must hold at least its endianness byte.
    if (metadataSize == 0 || metadataOffset < 12)
        return Refuse(Format("bad metadata size %u", metadataSize));

    std::vector<unsigned char> metadata(metadataSize);
    m_Cache->DirectRead(metadata.data(), m_ReadOffset + static_cast<int>(metadataOffset),
                        static_cast<int>(metadataSize));
    // The first metadata byte decides how the multi-byte metadata fields are read; ReadMetadata
    // reads it again as the byte-order mark.
    return ReadMetadata(metadata, metadata[0] != 0, metadataOffset);
}

bool SerializedFile::ReadMetadata(const std::vector<unsigned char>& metadata, bool swap, unsigned int dataEnd)
{
    MetadataCursor cursor(metadata, swap);
    unsigned int endianness = cursor.ReadUInt(1);
    if (endianness > 1)
        return Refuse(Format("bad byte-order mark %u", endianness));
    m_IsSwapped = endianness == 1;

    // Which fields exist depends on m_Version: the version string, the long path ID flag and spare
    // paths from 7 and 6, the target platform from 8, external GUIDs, types and user information
    // from 5.
    std::string version = m_Version >= 7 ? cursor.ReadString() : std::string();
    if (m_Version >= 8)
    {
        m_TargetPlatform = static_cast<int>(cursor.ReadUInt(4));
        // Compared only when the field was actually read; a truncated field is left for the later
        // validity checks to refuse.
        if (cursor.IsValid() && m_TargetPlatform != kTargetPlatform)
        {
            ErrorString("The file can not be loaded because it was created for another build target that is not "
                        "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                        "target platform that it is used by.");
            return false;
        }
    }
    unsigned int typeTreeCount = cursor.ReadUInt(4);
    // Type trees are counted but never read, so a nonzero count is only reported and loading goes
    // on.
    if (cursor.IsValid() && typeTreeCount != 0)
        ErrorString("Serialized file contains typetree's but the target can't use them. Will ignore typetrees.");
    bool longPathIDs = m_Version >= 7 && cursor.ReadUInt(4) != 0;

    unsigned int objectCount = cursor.ReadUInt(4);
    int recordSize = longPathIDs ? 24 : 20;
    // Each record takes 20 bytes, or 24 with long path IDs, so 200 bytes of metadata allow at most
    // 10 objects; this bounds the reserve against a damaged count.
    if (!cursor.IsValid() || objectCount > metadata.size() / static_cast<unsigned int>(recordSize))
        return Refuse(Format("its object table (%u objects) does not fit its metadata", objectCount));
    m_Objects.clear();
    m_Objects.reserve(objectCount);
    for (unsigned int i = 0; i < objectCount; ++i)
    {
        ObjectInfo info;
        unsigned int low = cursor.ReadUInt(4);
        unsigned int high = longPathIDs ? cursor.ReadUInt(4) : 0;
        // With long path IDs only the low 32 bits are kept: which word is low depends on the byte order.
        info.pathID = static_cast<int>(longPathIDs && swap ? high : low);
        info.byteStart = static_cast<int>(cursor.ReadUInt(4));
        info.byteSize = static_cast<int>(cursor.ReadUInt(4));
        info.typeID = static_cast<int>(cursor.ReadUInt(4));
        info.classID = static_cast<short>(cursor.ReadUInt(2));
        info.isDestroyed = static_cast<unsigned short>(cursor.ReadUInt(2));
        // Object data must end by dataEnd, the metadata's offset; the sum is taken in 64 bits so
        // large values cannot wrap.
        if (!cursor.IsValid() || info.byteStart < 0 || info.byteSize < 0 ||
            static_cast<long long>(info.byteStart) + info.byteSize > dataEnd)
            return Refuse(Format("object %d lies outside the object data", info.pathID));
        m_Objects.push_back(info);
    }
    // Lookups are binary searches; a file listing its objects out of order is still read correctly.
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [](const ObjectInfo& a, const ObjectInfo& b) { return a.pathID < b.pathID; });
    // One path ID names one object: a second entry would be read as a second object under the same instance ID.
    auto firstRepeat =
        std::adjacent_find(m_Objects.begin(), m_Objects.end(),
                           [](const ObjectInfo& a, const ObjectInfo& b) { return a.pathID == b.pathID; });
    if (firstRepeat != m_Objects.end())
    {
        WarningString(Format("The serialized file \"%s\" lists object %d more than once; the first entry is used.",
                             m_Cache->GetPathName().c_str(), firstRepeat->pathID));
        // stable_sort kept file order among equal path IDs, so unique keeps the entry listed
        // first, as the warning says.
        m_Objects.erase(std::unique(m_Objects.begin(), m_Objects.end(),
                                    [](const ObjectInfo& a, const ObjectInfo& b) { return a.pathID == b.pathID; }),
                        m_Objects.end());
    }

    // The engine version must match exactly, unless the table is empty, type trees are present, or
    // the file is the built-in resources file.
    if (!m_Objects.empty() && typeTreeCount == 0 && version != kEngineVersion && !(m_Options & kBuiltinResourcesFile))
    {
        ErrorString(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                           m_Cache->GetPathName().c_str(), kEngineVersion, version.c_str()));
        return false;
    }
    m_EngineVersion = version;

    unsigned int externalCount = cursor.ReadUInt(4);
    // Every external takes at least one byte, its path's terminator, so a count above the metadata
    // size cannot be genuine.
    if (!cursor.IsValid() || externalCount > metadata.size())
        return Refuse("its external references do not fit its metadata");
    m_Externals.assign(externalCount, FileIdentifier());
    for (FileIdentifier& external : m_Externals)
    {
        // Each field is read only for the versions that store it, so older files keep the defaults
        // of FileIdentifier.
        if (m_Version >= 6)
            external.sparePath = cursor.ReadString();
        if (m_Version >= 5)
        {
            for (unsigned int& word : external.guid)
                word = cursor.ReadUInt(4);
            external.type = static_cast<int>(cursor.ReadUInt(4));
        }
        external.pathName = cursor.ReadString();
    }
    if (m_Version >= 5)
        m_UserInformation = cursor.ReadString();
    // Yields false with a message when any field ran past the block, even if the earlier checks
    // passed.
    return cursor.IsValid() || Refuse("its metadata ends inside a field");
}

// Returns the entry with exactly this path ID, or end; it relies on m_Objects staying sorted by
// path ID.
std::vector<SerializedFile::ObjectInfo>::const_iterator SerializedFile::Find(int pathID) const
{
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectInfo& info, int id) { return info.pathID < id; });
    if (found != m_Objects.end() && found->pathID != pathID)
        return m_Objects.end();
    return found;
}

void SerializedFile::ReadObject(int pathID, int instanceID, ObjectCreationMode mode, bool isPersistent, Object** object)
{
    // Missing and destroyed entries are skipped silently, leaving *object as it was.
    auto found = Find(pathID);
    if (found == m_Objects.end() || found->isDestroyed)
        return;
    const ObjectInfo& info = *found;
    // A caller may pass an existing object to read into; otherwise one is produced with the stored
    // class ID under the given instance ID.
    if (!*object)
    {
        *object = Produce(info.classID, instanceID, &GetDefaultAllocator(), mode);
        // A failed Produce leaves *object null and reads nothing.
        if (!*object)
        {
            ErrorString(Format("Could not produce class with ID %d", info.classID));
            return;
        }
    }
    (*object)->SetIsPersistent(isPersistent);

    // These options tell class routines that references are in file form, whether the bytes are
    // swapped, and whether the loading thread is reading.
    int options = m_Options | kReadWriteFromSerializedFile;
    if (m_IsSwapped)
        options |= kSwapEndianess;
    if (mode == kCreateObjectFromNonMainThread)
        options |= kThreadedSerialization;
    // byteStart is relative to m_ReadOffset, so a file whose data begins after a prefix reads the
    // right bytes.
    int start = m_ReadOffset + info.byteStart;
    int end;
    if (m_IsSwapped)
    {
        SwappedBinaryReadTransfer transfer;
        transfer.SetupRead(*m_Cache, start, info.byteSize, options);
        (*object)->VirtualRedirectTransfer(transfer);
        end = transfer.EndRead();
    }
    else
    {
        // Resource images are attached only to the unswapped reader.
        BinaryReadTransfer transfer;
        for (int i = 0; i < kResourceImageCount; ++i)
            transfer.SetResourceImage(i, m_ResourceImages[i]);
        transfer.SetupRead(*m_Cache, start, info.byteSize, options);
        (*object)->VirtualRedirectTransfer(transfer);
        end = transfer.EndRead();
    }
    // A routine that read more or fewer bytes than the record states is reported, but the object
    // is kept.
    if (end - start != info.byteSize)
        ErrorString("position - byteStart != info.byteSize");
    // Set after the transfer, so any hide flags the read stored are replaced.
    if (m_Options & kBuiltinResourcesFile)
        (*object)->SetHideFlags(0xF);
}

// Appends to pathIDs without clearing it, in ascending path ID order, skipping destroyed entries
// and classes without RTTI or a factory.
void SerializedFile::GetAllFileIDs(std::vector<int>& pathIDs) const
{
    for (const ObjectInfo& info : m_Objects)
    {
        const RTTI* rtti = ClassIDToRTTI(info.classID);
        if (!info.isDestroyed && rtti && rtti->factory)
            pathIDs.push_back(info.pathID);
    }
}

bool SerializedFile::IsAvailable(int pathID) const
{
    auto found = Find(pathID);
    return found != m_Objects.end() && !found->isDestroyed;
}

// Answers -1 for unknown path IDs; a destroyed entry still reports its class.
int SerializedFile::GetClassID(int pathID) const
{
    auto found = Find(pathID);
    return found != m_Objects.end() ? found->classID : -1;
}

// Marks the file dirty even when the path ID is unknown. An unknown ID gets a new destroyed entry
// at its sorted position, so Find keeps working and IsAvailable answers false. Returns true only
// when an existing entry was marked.
bool SerializedFile::DestroyObject(int pathID)
{
    m_IsDirty = true;
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectInfo& info, int id) { return info.pathID < id; });
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->isDestroyed = 1;
        return true;
    }
    ObjectInfo destroyed = {pathID, 0, 0, 0, 0, 1};
    m_Objects.insert(found, destroyed);
    return false;
}

int SerializedFile::GetHighestID() const
{
    // The table is sorted, so the last entry holds the highest path ID; an empty table or a
    // negative value gives 0.
    return m_Objects.empty() ? 0 : std::max(0, m_Objects.back().pathID);
}
