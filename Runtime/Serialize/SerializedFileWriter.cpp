/*
 * Lays out a serialized file in memory: a 12-byte header, each object's bytes at an 8-byte
 * boundary in path-ID order, then a metadata block with the object table, external references and
 * user text. Build fills the header last, once the metadata size and total size are known.
 * AddObject and the setters only collect input, so they may be called in any order before Build.
 */
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>

#include "Runtime/Misc/EngineVersion.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
// Objects start on 8-byte boundaries so every object's data is aligned in the file.
const size_t kObjectAlignment = 8;

// Writes the low size bytes of value, least significant first, or most significant first when
// swapped; for 0x01020304 with size 4 that is 04 03 02 01, or 01 02 03 04 when swapped.
void PutValue(std::vector<unsigned char>& out, unsigned int value, int size, bool swapped)
{
    for (int i = 0; i < size; ++i)
    {
        int shift = swapped ? size - 1 - i : i;
        out.push_back(static_cast<unsigned char>(value >> (8 * shift)));
    }
}

// Header words are always most significant byte first, whatever the metadata order.
void PutBigEndian(unsigned char* out, unsigned int value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// Strings are stored with a terminating zero byte and no length prefix.
void PutString(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

SerializedFileWriter::SerializedFileWriter() : m_EngineVersion(kEngineVersion), m_IsSwapped(false) {}

void SerializedFileWriter::AddObject(int pathID, int classID, const std::vector<unsigned char>& data)
{
    m_Objects.push_back({pathID, classID, data});
}

std::vector<unsigned char> SerializedFileWriter::Build() const
{
    // Sorts pointers so the entries themselves stay in insertion order; stable_sort keeps objects
    // with the same path ID in the order they were added.
    std::vector<const Entry*> ordered;
    for (const Entry& entry : m_Objects)
        ordered.push_back(&entry);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry* a, const Entry* b) { return a->pathID < b->pathID; });

    // The first 12 bytes are reserved for the header and are filled in at the end.
    std::vector<unsigned char> file(12, 0);
    std::vector<unsigned int> starts;
    for (const Entry* entry : ordered)
    {
        // Padding goes before each object, so the first one starts at 16; a 5-byte object at 16
        // ends at 21 and the next starts at 24.
        while (file.size() % kObjectAlignment)
            file.push_back(0);
        starts.push_back(static_cast<unsigned int>(file.size()));
        file.insert(file.end(), entry->data.begin(), entry->data.end());
    }

    std::vector<unsigned char> metadata;
    auto PutNative = [this](std::vector<unsigned char>& out, unsigned int value, int size)
    { PutValue(out, value, size, m_IsSwapped); };
    // The first metadata byte records the byte order that every later metadata number uses.
    metadata.push_back(m_IsSwapped ? 1 : 0);
    PutString(metadata, m_EngineVersion);
    // Target platform, which the reader declares as kTargetPlatform.
    PutNative(metadata, 9, 4);
    PutNative(metadata, 0, 4); // type trees
    PutNative(metadata, 0, 4); // 4-byte path IDs
    PutNative(metadata, static_cast<unsigned int>(ordered.size()), 4);
    for (size_t i = 0; i < ordered.size(); ++i)
    {
        // Each record follows ObjectInfo: path ID, start, size, then the class ID twice (as a
        // 4-byte type ID and a 2-byte class ID), then a zero destroyed flag.
        PutNative(metadata, static_cast<unsigned int>(ordered[i]->pathID), 4);
        PutNative(metadata, starts[i], 4);
        PutNative(metadata, static_cast<unsigned int>(ordered[i]->data.size()), 4);
        PutNative(metadata, static_cast<unsigned int>(ordered[i]->classID), 4);
        PutNative(metadata, static_cast<unsigned int>(ordered[i]->classID), 2);
        PutNative(metadata, 0, 2);
    }
    PutNative(metadata, static_cast<unsigned int>(m_Externals.size()), 4);
    for (const FileIdentifier& external : m_Externals)
    {
        PutString(metadata, external.sparePath);
        for (unsigned int word : external.guid)
            PutNative(metadata, word, 4);
        PutNative(metadata, static_cast<unsigned int>(external.type), 4);
        PutString(metadata, external.pathName);
    }
    PutString(metadata, m_UserInformation);

    // The metadata follows the last object directly, without alignment.
    file.insert(file.end(), metadata.begin(), metadata.end());
    PutBigEndian(file.data(), static_cast<unsigned int>(metadata.size()));
    PutBigEndian(file.data() + 4, static_cast<unsigned int>(file.size()));
    // Header: metadata size, total file size including the header, then format version 8.
    PutBigEndian(file.data() + 8, 8);
    return file;
}

bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
    std::vector<unsigned char> bytes = Build();
    return WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path);
}
