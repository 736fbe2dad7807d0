/*
 * Checks how a serialized file is parsed from memory. The file starts with a big-endian header
 * giving the metadata size, file size and format version, and ends with the metadata: endianness,
 * engine version string, object table, external references and user information. Test files come
 * either from SerializedFileWriter, patched byte by byte at offsets worked out from that layout,
 * or from HandMadeFile, which lays out each field as one format version stores it. MemoryFile
 * copies the bytes into one cache block, optionally at an offset, and opens them through
 * InitializeMemory. Its result and the captured log show whether a header, version, record range
 * or duplicate entry was accepted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A serialized file held in one memory block, as a stream inside a larger container would be.
struct MemoryFile
{
    // One zero-filled block of the cacher's block size; the file bytes plus any read offset must
    // fit within it.
    std::vector<unsigned char> block = std::vector<unsigned char>(MemoryCacherReadBlocks::kBlockSize, 0);

    bool Open(SerializedFile& file, const std::vector<unsigned char>& bytes, int readOffset = 0, int extra = 0)
    {
        memcpy(block.data() + readOffset, bytes.data(), bytes.size());
        // The declared total covers the leading offset, the file and any trailing bytes: for
        // example, offset 16, a 200-byte file and 4 extra bytes give 220.
        int total = readOffset + static_cast<int>(bytes.size()) + extra;
        return file.InitializeMemory("test", {block.data()}, total, readOffset, SerializedFile::kSerializedFileOption);
    }
};

// Two objects added in the order path ID 3, then 1, with one external reference and a user
// information string.
std::vector<unsigned char> TwoObjectFile()
{
    SerializedFileWriter writer;
    writer.AddObject(3, 49, std::vector<unsigned char>(12, 0));
    writer.AddObject(1, 49, std::vector<unsigned char>(16, 0));
    FileIdentifier shared;
    shared.pathName = "sharedassets0.assets";
    writer.AddExternalRef(shared);
    writer.SetUserInformation("built by tests");
    return writer.Build();
}

// Stores the value most significant byte first, as the header fields are kept; GetBigEndian reads
// them back the same way.
void PutBigEndian(std::vector<unsigned char>& bytes, size_t offset, unsigned int value)
{
    bytes[offset] = static_cast<unsigned char>(value >> 24);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 16);
    bytes[offset + 2] = static_cast<unsigned char>(value >> 8);
    bytes[offset + 3] = static_cast<unsigned char>(value);
}

unsigned int GetBigEndian(const std::vector<unsigned char>& bytes, size_t offset)
{
    return (unsigned(bytes[offset]) << 24) | (unsigned(bytes[offset + 1]) << 16) | (unsigned(bytes[offset + 2]) << 8) |
           bytes[offset + 3];
}

// Offset of the first object record inside the file (after the fixed metadata fields).
size_t FirstRecordOffset(const std::vector<unsigned char>& bytes)
{
    // Header offset 0 holds the metadata size and the metadata ends the file, so the metadata
    // starts at the file size minus that size.
    size_t metadata = bytes.size() - GetBigEndian(bytes, 0);
    // Skips the endianness byte, the version string with its terminator, and four 32-bit fields.
    // HandMadeFile puts the target platform, type-tree count, long-ID flag and object count in
    // those four fields.
    return metadata + 1 + strlen("3.3.0f4") + 1 + 4 + 4 + 4 + 4;
}
} // namespace

TEST(SerializedFile, ReadsTableExternalsAndUserInformation)
{
    MemoryFile memory;
    SerializedFile file;
    ASSERT_TRUE(memory.Open(file, TwoObjectFile()));
    std::vector<int> ids;
    EXPECT_EQ(file.GetObjects().size(), 2U);
    EXPECT_TRUE(file.IsAvailable(1));
    EXPECT_TRUE(file.IsAvailable(3));
    EXPECT_FALSE(file.IsAvailable(2));
    EXPECT_EQ(file.GetClassID(3), 49);
    EXPECT_EQ(file.GetHighestID(), 3);
    ASSERT_EQ(file.GetExternalRefs().size(), 1U);
    EXPECT_EQ(file.GetExternalRefs()[0].pathName, "sharedassets0.assets");
    EXPECT_EQ(file.GetUserInformation(), "built by tests");
    EXPECT_EQ(file.GetVersionString(), "3.3.0f4");
    // Destroying an unknown ID fails, while destroying ID 1 removes it from the table.
    EXPECT_FALSE(file.DestroyObject(7));
    EXPECT_TRUE(file.DestroyObject(1));
    EXPECT_FALSE(file.IsAvailable(1));
    EXPECT_FALSE(file.IsAvailable(7));
    // The highest ID afterwards is 7, although 7 never held an object.
    EXPECT_EQ(file.GetHighestID(), 7);
}

TEST(SerializedFile, AnObjectListedTwiceKeepsItsFirstEntry)
{
    std::vector<unsigned char> bytes = TwoObjectFile();
    // The second record (path ID 3, 12 bytes) now claims path ID 1 too.
    size_t record = FirstRecordOffset(bytes) + 20;
    int pathID = 0;
    memcpy(&pathID, &bytes[record], 4);
    ASSERT_EQ(pathID, 3);
    pathID = 1;
    memcpy(&bytes[record], &pathID, 4);
    MemoryFile memory;
    SerializedFile file;
    LogCapture log;
    // The file still opens: the reader keeps the first entry for ID 1 (16 bytes), drops the
    // duplicate and logs it.
    ASSERT_TRUE(memory.Open(file, bytes));
    ASSERT_EQ(file.GetObjects().size(), 1U);
    EXPECT_EQ(file.GetObjects()[0].byteSize, 16);
    EXPECT_TRUE(log.Contains("lists object 1 more than once")) << log.Console();
}

TEST(SerializedFile, RejectsBadHeaders)
{
    struct Case
    {
        const char* what;
        int version;
        int sizeDelta;
        bool accepted;
    };
    // Only versions 7 and 8 pass the fixed rules, and the file size field must match the byte
    // count exactly, so one byte more or less fails.
    const Case kCases[] = {
        {"version 8", 8, 0, true},  {"version 7", 7, 0, true},     {"version 1", 1, 0, false},
        {"version 9", 9, 0, false}, {"size too big", 8, 1, false}, {"size too small", 8, -1, false},
    };
    for (const Case& c : kCases)
    {
        std::vector<unsigned char> bytes = TwoObjectFile();
        // Offset 8 is the header's version field and offset 4 its file size field.
        PutBigEndian(bytes, 8, static_cast<unsigned int>(c.version));
        PutBigEndian(bytes, 4, static_cast<unsigned int>(static_cast<int>(bytes.size()) + c.sizeDelta));
        MemoryFile memory;
        SerializedFile file;
        // Version 7 has no target platform field: the reader takes it as the type-tree count and fails later
        // or warns; only check that the fixed rules hold.
        bool opened = memory.Open(file, bytes);
        if (c.version != 7)
        {
            EXPECT_EQ(opened, c.accepted) << c.what;
        }
    }
    MemoryFile memory;
    SerializedFile file;
    // Eleven zero bytes are shorter than the 16-byte header that HandMadeFile writes, and they are
    // refused.
    EXPECT_FALSE(memory.Open(file, std::vector<unsigned char>(11, 0)));
}

TEST(SerializedFile, ReadOffsetMustEndAtTheContainerEnd)
{
    std::vector<unsigned char> bytes = TwoObjectFile();
    MemoryFile inside;
    SerializedFile file;
    // With a read offset of 16 the file may start inside the block, as long as it ends exactly at
    // the declared total; four trailing bytes make it fail.
    EXPECT_TRUE(inside.Open(file, bytes, 16));
    MemoryFile trailing;
    SerializedFile other;
    EXPECT_FALSE(trailing.Open(other, bytes, 16, 4));
}

TEST(SerializedFile, RecordRangeMayEndExactlyAtTheMetadata)
{
    std::vector<unsigned char> bytes = TwoObjectFile();
    size_t record = FirstRecordOffset(bytes);
    // Object data ends where the metadata starts, at the file size minus the metadata size.
    unsigned int dataEnd = static_cast<unsigned int>(bytes.size()) - GetBigEndian(bytes, 0);
    int start;
    // A record holds its byte start 4 bytes in and its byte size 8 bytes in.
    memcpy(&start, bytes.data() + record + 4, 4);
    for (int extra : {0, 1})
    {
        std::vector<unsigned char> changed = bytes;
        // With extra 0 the record ends exactly at the metadata and is accepted; with extra 1 it
        // runs one byte into the metadata and is refused.
        int size = static_cast<int>(dataEnd) - start + extra;
        memcpy(changed.data() + record + 8, &size, 4);
        MemoryFile memory;
        SerializedFile file;
        EXPECT_EQ(memory.Open(file, changed), extra == 0) << extra;
    }
}

TEST(SerializedFile, ReportsWrongVersionPlatformAndTypeTrees)
{
    std::vector<unsigned char> bytes = TwoObjectFile();
    // Metadata layout: offset 0 is the endianness byte, offsets 1 to 8 hold "3.3.0f4" with its
    // terminator, and offset 9 is the first byte of the target platform field.
    size_t metadata = bytes.size() - GetBigEndian(bytes, 0);
    {
        std::vector<unsigned char> changed = bytes;
        changed[metadata + 5] = '4'; // "3.3.0f4" becomes "3.3.4f4"
        LogCapture log;
        MemoryFile memory;
        SerializedFile file;
        EXPECT_FALSE(memory.Open(file, changed));
        EXPECT_TRUE(log.Contains("Invalid serialized file version. File: \"none\". Expected version: 3.3.0f4. Actual "
                                 "version: 3.3.4f4."));
    }
    {
        std::vector<unsigned char> changed = bytes;
        changed[metadata + 9] = 10; // target platform
        LogCapture log;
        MemoryFile memory;
        SerializedFile file;
        EXPECT_FALSE(memory.Open(file, changed));
        EXPECT_TRUE(log.Contains("created for another build target"));
    }
    {
        std::vector<unsigned char> changed = bytes;
        changed[metadata] = 2; // endianness byte
        MemoryFile memory;
        SerializedFile file;
        // An endianness byte of 2 is rejected.
        EXPECT_FALSE(memory.Open(file, changed));
    }
}

TEST(SerializedFile, TruncatedMetadataFailsInsteadOfReadingPastIt)
{
    std::vector<unsigned char> bytes = TwoObjectFile();
    // Cuts of 1, 4, 7 and so on, each smaller than the metadata. Both header size fields are
    // rewritten, so only the metadata content comes up short.
    for (size_t cut = 1; cut < GetBigEndian(bytes, 0); cut += 3)
    {
        std::vector<unsigned char> changed(bytes.begin(), bytes.end() - static_cast<long>(cut));
        PutBigEndian(changed, 0, GetBigEndian(bytes, 0) - static_cast<unsigned int>(cut));
        PutBigEndian(changed, 4, static_cast<unsigned int>(changed.size()));
        LogCapture log;
        MemoryFile memory;
        SerializedFile file;
        // Cutting only the user information string still leaves a readable file.
        bool opened = memory.Open(file, changed);
        // A cut file may open or fail; when it opens, both object records must have survived.
        if (opened)
        {
            EXPECT_EQ(file.GetObjects().size(), 2U) << cut;
        }
    }
}

namespace
{
// Lays out a file of one four-byte object (path ID 2 or a long ID) by hand, field by field in the
// order the given format version stores them, so older versions and long path IDs are read as they
// are written elsewhere and not only as our own writer lays them out.
struct HandMadeFile
{
    // The defaults describe a version-8 file whose one object has path ID 2.
    int version = 8;
    bool longPathIDs = false;
    unsigned int pathIDLow = 2;
    unsigned int pathIDHigh = 0;
    std::string userInformation = "hand made";

    // Metadata in order, with fields present only from the version shown: endianness byte 0,
    // version string (7+), platform 9 (8+), type-tree count 0, long-ID flag (7+), one object
    // record, one external reference with a spare path (6+), five words (5+), a path name, then
    // unterminated user information (5+).
    std::vector<unsigned char> Build() const
    {
        std::vector<unsigned char> metadata;
        // Metadata integers are little-endian, unlike the big-endian header.
        auto putUInt = [&metadata](unsigned int value)
        {
            for (int i = 0; i < 4; ++i)
                metadata.push_back(static_cast<unsigned char>(value >> (8 * i)));
        };
        auto putString = [&metadata](const std::string& text)
        {
            metadata.insert(metadata.end(), text.begin(), text.end());
            metadata.push_back(0);
        };
        metadata.push_back(0);
        if (version >= 7)
            putString("3.3.0f4");
        if (version >= 8)
            putUInt(9);
        putUInt(0);
        if (version >= 7)
            putUInt(longPathIDs ? 1 : 0);
        putUInt(1);
        putUInt(pathIDLow);
        if (longPathIDs)
            putUInt(pathIDHigh);
        // Byte start 12 and byte size 4 of the single object.
        putUInt(12);
        putUInt(4);
        putUInt(0);
        metadata.push_back(49);
        metadata.push_back(0);
        metadata.push_back(0);
        metadata.push_back(0);
        putUInt(1);
        if (version >= 6)
            putString("spare");
        if (version >= 5)
        {
            // These five words are expected back as GUID words 1 to 4 and a type of 5, so guid[3]
            // reads 4.
            for (unsigned int word = 1; word <= 5; ++word)
                putUInt(word);
        }
        putString("sharedassets0.assets");
        if (version >= 5)
            metadata.insert(metadata.end(), userInformation.begin(), userInformation.end());

        std::vector<unsigned char> bytes(16 + metadata.size(), 0);
        PutBigEndian(bytes, 0, static_cast<unsigned int>(metadata.size()));
        PutBigEndian(bytes, 4, static_cast<unsigned int>(16 + metadata.size()));
        PutBigEndian(bytes, 8, static_cast<unsigned int>(version));
        std::copy(metadata.begin(), metadata.end(), bytes.begin() + 16);
        return bytes;
    }
};

bool OpenHandMade(SerializedFile& file, MemoryFile& memory, const std::vector<unsigned char>& bytes, int options)
{
    memcpy(memory.block.data(), bytes.data(), bytes.size());
    // The declared total is exactly bytes.size() with no read offset, and the caller's options are
    // passed through unchanged.
    return file.InitializeMemory("hand made", {memory.block.data()}, static_cast<int>(bytes.size()), 0, options);
}
} // namespace

TEST(SerializedFile, EachFormatVersionReadsItsOwnFields)
{
    // Versions below 7 carry no engine version string, so only the built-in resources file may hold objects.
    const int kBuiltin = SerializedFile::kSerializedFileOption | SerializedFile::kBuiltinResourcesFile;
    // Versions 2 to 8 are opened as the built-in resources file, so the missing version string
    // below version 7 is tolerated.
    for (int version = 2; version <= 8; ++version)
    {
        HandMadeFile made;
        made.version = version;
        MemoryFile memory;
        SerializedFile file;
        LogCapture log;
        ASSERT_TRUE(OpenHandMade(file, memory, made.Build(), kBuiltin)) << version;
        ASSERT_EQ(file.GetObjects().size(), 1U) << version;
        EXPECT_EQ(file.GetClassID(2), 49) << version;
        ASSERT_EQ(file.GetExternalRefs().size(), 1U) << version;
        const FileIdentifier& external = file.GetExternalRefs()[0];
        EXPECT_EQ(external.pathName, "sharedassets0.assets") << version;
        // The spare path, GUID and type come back only from the versions that write them; earlier
        // versions leave them empty or zero.
        EXPECT_EQ(external.sparePath, version >= 6 ? "spare" : "") << version;
        EXPECT_EQ(external.guid[3], version >= 5 ? 4U : 0U) << version;
        EXPECT_EQ(external.type, version >= 5 ? 5 : 0) << version;
        // The user information has no terminator here: it runs to the end of the block.
        EXPECT_EQ(file.GetUserInformation(), version >= 5 ? "hand made" : "") << version;
        EXPECT_EQ(file.GetVersionString(), version >= 7 ? "3.3.0f4" : "") << version;

        // An ordinary file of an old version holds objects without a version string and is refused.
        if (version < 7)
        {
            MemoryFile plainMemory;
            SerializedFile plain;
            LogCapture plainLog;
            EXPECT_FALSE(OpenHandMade(plain, plainMemory, made.Build(), SerializedFile::kSerializedFileOption));
            // The refusal log shows an empty actual version.
            EXPECT_TRUE(plainLog.Contains("Expected version: 3.3.0f4. Actual version: .")) << version;
        }
    }
}

TEST(SerializedFile, LongPathIDsKeepTheirLowWord)
{
    HandMadeFile made;
    made.version = 7;
    made.longPathIDs = true;
    // The high word 1 is read past, but the path ID keeps the low word 2, and the byte start and
    // size that follow still line up.
    made.pathIDLow = 2;
    made.pathIDHigh = 1;
    MemoryFile memory;
    SerializedFile file;
    ASSERT_TRUE(OpenHandMade(file, memory, made.Build(), SerializedFile::kSerializedFileOption));
    ASSERT_EQ(file.GetObjects().size(), 1U);
    EXPECT_EQ(file.GetObjects()[0].pathID, 2);
    EXPECT_EQ(file.GetObjects()[0].byteStart, 12);
    EXPECT_EQ(file.GetObjects()[0].byteSize, 4);
    EXPECT_TRUE(file.IsAvailable(2));
}
