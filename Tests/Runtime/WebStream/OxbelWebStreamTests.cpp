/*
 * Covers two layers. ParseOxbelWebHeader reads the big-endian stream header and answers parsed,
 * incomplete or invalid. OxbelWebStream queues fed bytes in 131072-byte blocks for a thread that
 * parses the header, passes the body to a CompressedFileStream decompressor and readies levels as
 * their bytes decode, which Update or UpdateWebStreams then publishes; a stream leaves the active
 * list once every level is published. MakeHeader builds headers field by field, TwoLevelStream
 * builds whole streams with OxbelWebWriter, and a fixed byte table from an earlier encoder checks
 * that old streams still read and that today's writer lays out the same header.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Tests/Runtime/WebStream/WebStreamTestSupport.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
std::vector<unsigned char> BigEndian(std::initializer_list<unsigned int> values)
{
    // Each value becomes four bytes, most significant first: 5000 gives 00 00 13 88.
    std::vector<unsigned char> bytes;
    for (unsigned int value : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    return bytes;
}

// A header with the given fields; headerSize 0 means "exactly the header's own length".
std::vector<unsigned char> MakeHeader(unsigned int version, unsigned int minimum, std::vector<unsigned int> levelEnds,
                                      unsigned int headerSize = 0, const char* signature = "OxbelWeb")
{
    // Field order: the signature with its NUL, the version, two NUL-terminated strings, a zero
    // word, the header size, the minimum level count and the level count, then an index and end
    // per level, and for version 2 and later a complete size of 123456.
    std::vector<unsigned char> bytes(signature, signature + strlen(signature) + 1);
    auto append = [&](const std::vector<unsigned char>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    append(BigEndian({version}));
    for (const char* text : {"1.0", "3.3.0f4"})
        bytes.insert(bytes.end(), text, text + strlen(text) + 1);
    append(BigEndian({0}));
    // The header size is written as 0 here and patched once the length is known; version 2 with
    // two levels gives 9 + 4 + 4 + 8 + 4 + 12 + 16 + 4 = 61 bytes.
    size_t headerSizeAt = bytes.size();
    append(BigEndian({0, minimum, static_cast<unsigned int>(levelEnds.size())}));
    for (size_t i = 0; i < levelEnds.size(); ++i)
        append(BigEndian({static_cast<unsigned int>(i + 1), levelEnds[i]}));
    if (version >= 2)
        append(BigEndian({123456}));
    std::vector<unsigned char> size = BigEndian({headerSize ? headerSize : static_cast<unsigned int>(bytes.size())});
    std::copy(size.begin(), size.end(), bytes.begin() + static_cast<long>(headerSizeAt));
    return bytes;
}

int Parse(const std::vector<unsigned char>& bytes, size_t length, OxbelWebHeader* out = nullptr)
{
    OxbelWebHeader header;
    // Only the first length bytes are visible to the parser, which lets a test try every prefix of
    // a header.
    int result = ParseOxbelWebHeader(header, bytes.data(), bytes.data() + length);
    if (out)
        *out = header;
    return result;
}

// A stream of two files whose levels end after the first and the second.
std::vector<unsigned char> TwoLevelStream(size_t firstSize, size_t secondSize, int minimumLevelCount = 1)
{
    OxbelWebWriter writer;
    writer.AddFile("first", NoiseBytes(firstSize, 11));
    writer.EndLevel();
    writer.AddFile("second", NoiseBytes(secondSize, 12));
    writer.EndLevel();
    // Write receives the minimum level count the header demands before the stream counts as
    // playable.
    return writer.Write(minimumLevelCount);
}

// The levels of a small data folder and the text of each file, as kEarlierEncoderStream holds them.
const std::vector<std::vector<std::string>> kEarlierStreamLevels = {{"mainData", "sharedassets0.assets"},
                                                                    {"level0", "sharedassets1.assets"}};
std::string EarlierStreamFileText(const std::string& name)
{
    std::string text;
    // Twelve lines per file, each naming it, so every file's text differs.
    for (int line = 0; line < 12; ++line)
        text += name + " line " + std::to_string(line) + "\n";
    return text;
}

// The data builder's stream of those files, written with the LZMA encoder it used before the current one: the
// streams already out there must keep reading.
const unsigned char kEarlierEncoderStream[] = {
    0x4f, 0x78, 0x62, 0x65, 0x6c, 0x57, 0x65, 0x62, 0x00, 0x00, 0x00, 0x00, 0x02, 0x31, 0x2e, 0x30, 0x00, 0x33, 0x2e,
    0x33, 0x2e, 0x30, 0x66, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3d, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x02, 0x76, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x04, 0x76,
    0x00, 0x00, 0x01, 0x02, 0x5d, 0x00, 0x00, 0x01, 0x00, 0x76, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x67, 0xff, 0x6e, 0x22, 0x6e, 0x1f, 0x79, 0xe1, 0xc9, 0x7a, 0xca, 0xfb, 0xa4, 0x25, 0xc1, 0xc7, 0x57, 0x3f, 0x8d,
    0x83, 0x96, 0x66, 0x26, 0xcc, 0xb0, 0xe3, 0xe4, 0x9f, 0x5d, 0xd7, 0x2a, 0x32, 0xef, 0x9e, 0x61, 0xb8, 0x09, 0x0f,
    0x01, 0xda, 0x24, 0xaf, 0xfb, 0xbb, 0xca, 0xa0, 0xfb, 0xe7, 0x5b, 0x78, 0x10, 0xe3, 0x4e, 0xc6, 0xfc, 0x7a, 0x23,
    0x4e, 0xd8, 0xdc, 0x71, 0x98, 0x4a, 0x17, 0xfb, 0xc6, 0xe1, 0xe9, 0x8e, 0x62, 0x5b, 0x05, 0xbf, 0x34, 0xef, 0xc7,
    0x6a, 0xfa, 0x84, 0x3d, 0x0d, 0xdd, 0xf2, 0xc2, 0x49, 0x49, 0x1c, 0x5c, 0x77, 0x19, 0x97, 0x01, 0xf0, 0x2b, 0xde,
    0xbf, 0xd5, 0x7e, 0x2d, 0xf0, 0xd5, 0xbd, 0x32, 0x7f, 0xdf, 0xd4, 0xfa, 0x05, 0xc6, 0x61, 0x2b, 0xf9, 0x7f, 0x19,
    0x2c, 0x28, 0xa8, 0x90, 0xff, 0x11, 0x47, 0x4d, 0x43, 0xac, 0x77, 0x27, 0x27, 0x1c, 0xf8, 0x4a, 0x98, 0x5e, 0xcb,
    0xed, 0x37, 0xb4, 0x88, 0x5a, 0xd9, 0xe9, 0xf2, 0x5f, 0xa7, 0x04, 0xaa, 0x7d, 0x0f, 0xe5, 0xcd, 0xb2, 0x4d, 0x70,
    0x9d, 0x19, 0x8e, 0xc6, 0x93, 0x40, 0x30, 0xf2, 0x46, 0x87, 0xc8, 0xf2, 0x65, 0xec, 0xd0, 0xa6, 0xdb, 0x9e, 0x6a,
    0xf8, 0xf1, 0x15, 0xdf, 0x09, 0x3f, 0x47, 0x6d, 0x53, 0x6c, 0x00};
} // namespace

TEST(OxbelWebHeader, ParsesVersionsAndAnswersIncompleteOrInvalid)
{
    OxbelWebHeader header;
    std::vector<unsigned char> version1 = MakeHeader(1, 1, {1000, 5000});
    // Version 1 stores no complete size, so it parses as 0.
    ASSERT_EQ(Parse(version1, version1.size(), &header), kOxbelWebParsed);
    EXPECT_TRUE(header.isParsed);
    EXPECT_EQ(header.streamVersion, 1u);
    EXPECT_EQ(header.firstVersion, "1.0");
    EXPECT_EQ(header.secondVersion, "3.3.0f4");
    EXPECT_EQ(header.completeSize, 0u);
    ASSERT_EQ(header.levels.size(), 2u);
    EXPECT_EQ(header.levels[1].second, 5000u);

    std::vector<unsigned char> version2 = MakeHeader(2, 1, {1000, 5000});
    EXPECT_EQ(version2.size(), version1.size() + 4);
    ASSERT_EQ(Parse(version2, version2.size(), &header), kOxbelWebParsed);
    EXPECT_EQ(header.completeSize, 123456u);

    // Every prefix shorter than the whole header is incomplete, down to zero bytes.
    for (size_t length = 0; length < version2.size(); ++length)
        EXPECT_EQ(Parse(version2, length), kOxbelWebIncomplete) << length;

    // The header size counts: fewer bytes than it gives are incomplete, bytes beyond the fields are skipped.
    std::vector<unsigned char> padded = MakeHeader(2, 1, {10}, 200);
    padded.resize(200, 0);
    EXPECT_EQ(Parse(padded, 199), kOxbelWebIncomplete);
    EXPECT_EQ(Parse(padded, 200), kOxbelWebParsed);

    std::vector<unsigned char> fewerLevels = MakeHeader(2, 4, {1, 2, 3});
    // A minimum of 4 levels with only 3 in the table is invalid, not incomplete.
    EXPECT_EQ(Parse(fewerLevels, fewerLevels.size()), kOxbelWebInvalid);
    for (const char* signature : {"OxbelWex", "OxbelWebX", "Other"})
    {
        std::vector<unsigned char> bad = MakeHeader(2, 1, {10}, 0, signature);
        EXPECT_EQ(Parse(bad, bad.size()), kOxbelWebInvalid) << signature;
        // Nine bytes, the signature's length with its NUL, are already enough to expose a wrong
        // signature.
        EXPECT_EQ(Parse(bad, 9), kOxbelWebInvalid) << signature;
    }
}

TEST(OxbelWebHeader, LevelCountLargerThanTheBytesIsIncompleteWithoutSizingATable)
{
    std::vector<unsigned char> bytes = MakeHeader(1, 0, {});
    // With no levels the header ends in the level count, so its last four bytes are replaced by
    // 0x7FFFFFFF.
    std::vector<unsigned char> count = BigEndian({0x7FFFFFFF});
    std::copy(count.begin(), count.end(), bytes.end() - 4);
    OxbelWebHeader header;
    EXPECT_EQ(Parse(bytes, bytes.size(), &header), kOxbelWebIncomplete);
    // The answer comes from the count alone, with no table sized from it.
    EXPECT_TRUE(header.levels.empty());
}

TEST(OxbelWebStream, FeedingFillsBlocksOfOneHundredTwentyEightKilobytes)
{
    // Not a stream: the thread fails on the first full block and leaves the rest queued.
    std::vector<unsigned char> bytes(300000, 'x');
    StreamHolder stream;
    stream->Feed(bytes.data(), static_cast<int>(bytes.size()), false);
    ASSERT_TRUE(WaitUntil([&] { return stream->IsDone(); }));
    EXPECT_STREQ(stream->GetError(), "Invalid Oxbel Web File (Can't parse header).");
    // 300000 - 131072 = 168928 bytes remain, queued as one full block of 131072 and one of 37856.
    EXPECT_EQ(stream->GetQueuedBlockSizes(), (std::list<int>{131072, 37856}));
}

TEST(OxbelWebStream, WholeStreamsPublishEveryLevelHoweverTheyAreFed)
{
    std::vector<unsigned char> file = TwoLevelStream(60, 300000);
    // Chunks of 100 bytes, exactly one block, and a single call for the whole file.
    for (size_t chunk : {size_t(100), size_t(131072), size_t(1) << 30})
    {
        StreamHolder stream;
        FeedAll(*stream, file, chunk);
        ASSERT_EQ(stream->GetError(), nullptr) << chunk;
        EXPECT_TRUE(stream->IsDone());
        EXPECT_EQ(stream->GetLevelsReady(), 2);
        EXPECT_TRUE(stream->IsPlayable());
        EXPECT_EQ(stream->GetDecompressor().GetFiles().size(), 2u);
        // Bytes processed count the body only: the file size minus the header size.
        EXPECT_EQ(stream->GetBytesProcessed(), static_cast<int>(file.size() - stream->GetHeader().headerSize));
    }
}

TEST(OxbelWebStream, PublishesALevelOnceItsBytesAreDecompressed)
{
    // Incompressible data: the first 131 072 fed bytes decode to about as many, past the first level's end
    // and short of the second's.
    std::vector<unsigned char> file = TwoLevelStream(1000, 400000);
    StreamHolder stream;
    stream->Feed(file.data(), 140000, false);
    // Waits until more than 100000 bytes are decoded, well past the 1000-byte first file.
    ASSERT_TRUE(WaitUntil([&] { return stream->GetDecompressor().GetDecompressedBytes() > 100000; }));
    int activeBefore = GetActiveWebStreamCount();
    // Levels are published by this call; the wait above only makes sure the first level's bytes
    // are decoded.
    UpdateWebStreams();
    EXPECT_EQ(stream->GetLevelsReady(), 1);
    EXPECT_TRUE(stream->IsPlayable());
    EXPECT_EQ(stream->GetDecompressor().GetFiles().count("first"), 1u);
    EXPECT_EQ(stream->GetDecompressor().GetFiles().count("second"), 0u);

    stream->Feed(file.data() + 140000, static_cast<int>(file.size() - 140000), true);
    stream->StopThread();
    // After StopThread returns, the rest has been decoded and the second level is published.
    EXPECT_EQ(stream->GetLevelsReady(), 2);
    // Every level published: the stream left the list of streams to update.
    EXPECT_EQ(GetActiveWebStreamCount(), activeBefore - 1);
}

TEST(OxbelWebStream, MinimumLevelCountDecidesWhenTheStreamIsPlayable)
{
    std::vector<unsigned char> file = TwoLevelStream(1000, 400000, 2);
    StreamHolder stream;
    stream->Feed(file.data(), 140000, false);
    ASSERT_TRUE(WaitUntil([&] { return stream->GetDecompressor().GetDecompressedBytes() > 100000; }));
    stream->Update();
    EXPECT_EQ(stream->GetLevelsReady(), 1);
    // One level is ready but the header demands two, so the stream is not yet playable.
    EXPECT_FALSE(stream->IsPlayable());
    stream->Feed(file.data() + 140000, static_cast<int>(file.size() - 140000), true);
    stream->StopThread();
    EXPECT_TRUE(stream->IsPlayable());
}

TEST(OxbelWebStream, BrokenStreamsEndWithTheirErrorAndPublishNothing)
{
    std::vector<unsigned char> file = TwoLevelStream(1000, 2000);
    // The writer's header matches MakeHeader's layout, so a two-level MakeHeader gives the header
    // length needed for offsets into the body.
    size_t headerSize = MakeHeader(2, 1, {1, 2}).size();
    std::vector<unsigned char> badSignature = file;
    badSignature[0] = 'X';
    std::vector<unsigned char> corruptBody = file;
    // Body offset 13 is the first byte after the 13-byte LZMA header.
    corruptBody[headerSize + 13] = 0xFF;
    std::vector<unsigned char> badProperties = file;
    badProperties[headerSize + 12] = 1; // the high half of the size
    // The level table promises more than the body holds: the body decodes whole, yet a level never completes.
    std::vector<unsigned char> levelBeyondBody = file;
    levelBeyondBody[headerSize - 6] = 0x7F; // the second level's end, before the complete size
    // A body that decodes whole but whose directory is cut: its entry count names more files than it holds.
    OxbelWebWriter writer;
    writer.AddFile("first", NoiseBytes(1000, 11));
    writer.EndLevel();
    std::vector<unsigned char> payload = writer.BuildPayload();
    payload[0] = 0xFF;
    std::vector<unsigned char> badDirectory = writer.Write();
    // The header from Write is cut to a one-level header's length, and the compressed, altered
    // payload is appended in place of the original body.
    badDirectory.resize(MakeHeader(2, 1, {1}).size());
    std::vector<unsigned char> body = LzmaCompress(payload);
    badDirectory.insert(badDirectory.end(), body.begin(), body.end());
    struct Case
    {
        std::vector<unsigned char> bytes;
        const char* error;
    };
    // A stream cut anywhere in its body, or holding only the header or nothing, ends with "Bad
    // file length."; 20 bytes stop inside the header and fail to parse instead.
    const Case kCases[] = {
        {std::vector<unsigned char>(file.begin(), file.end() - 10), "Bad file length."},
        {std::vector<unsigned char>(file.begin(), file.begin() + static_cast<long>(headerSize)), "Bad file length."},
        {std::vector<unsigned char>(file.begin(), file.begin() + 20), "Invalid Oxbel Web File (Can't parse header)."},
        {{}, "Bad file length."},
        {badSignature, "Invalid Oxbel Web File (Can't parse header)."},
        {corruptBody, "Invalid Oxbel Web File (Decompression Failure)."},
        {badProperties, "Invalid Oxbel Web File (Couldn't Decode Properties)."},
        {levelBeyondBody, "Bad file length."},
        {badDirectory, "Invalid Oxbel Web File (Can't read Directory)."},
    };
    for (const Case& c : kCases)
    {
        StreamHolder stream;
        FeedAll(*stream, c.bytes);
        EXPECT_STREQ(stream->GetError(), c.error) << c.bytes.size();
        EXPECT_TRUE(stream->IsDone());
        // Whatever the failure, no level is published and the stream never becomes playable.
        EXPECT_EQ(stream->GetLevelsReady(), 0);
        EXPECT_FALSE(stream->IsPlayable());
    }
}

TEST(OxbelWebStream, ReleasingAStreamThatIsStillBeingFedStopsItsThread)
{
    std::vector<unsigned char> file = TwoLevelStream(1000, 400000);
    // Released with input still pending and the stream not marked final, Release must stop the
    // thread and return; reaching SUCCEED is the whole check.
    OxbelWebStream* stream = OxbelWebStream::Create(nullptr, 0);
    stream->Retain();
    stream->Feed(file.data(), 200000, false);
    stream->Release();
    SUCCEED();
}

TEST(OxbelWebStream, StreamsOfTheEarlierEncoderStillReadAndTheLayoutIsUnchanged)
{
    const std::vector<unsigned char> earlier(std::begin(kEarlierEncoderStream), std::end(kEarlierEncoderStream));
    // Fed in 100-byte chunks, then all at once.
    for (size_t chunk : {size_t(100), earlier.size()})
    {
        StreamHolder stream;
        FeedAll(*stream, earlier, chunk);
        ASSERT_EQ(stream->GetError(), nullptr) << chunk;
        EXPECT_EQ(stream->GetLevelsReady(), 2);
        const auto& decompressor = static_cast<const CompressedFileStreamMemory&>(stream->GetDecompressor());
        // Two levels of two files each give four files.
        ASSERT_EQ(decompressor.GetFiles().size(), 4u);
        for (const std::vector<std::string>& level : kEarlierStreamLevels)
            for (const std::string& name : level)
            {
                const CompressedFileStream::Entry& entry = decompressor.GetFiles().at(name);
                std::string text(static_cast<size_t>(entry.end - entry.start), '\0');
                // Each file's bytes are copied out of the decoded blocks by start and length and
                // compared with the text they were made from.
                decompressor.CopyDecompressed(entry.start, entry.end - entry.start,
                                              reinterpret_cast<unsigned char*>(text.data()));
                EXPECT_EQ(text, EarlierStreamFileText(name)) << name;
            }
    }

    // Today's writer lays out the same files alike: the same header (but for the total size, which follows the
    // compressed size) and the same LZMA properties, dictionary and size; only the compressed bytes may differ.
    OxbelWebWriter writer;
    for (const std::vector<std::string>& level : kEarlierStreamLevels)
    {
        for (const std::string& name : level)
        {
            const std::string text = EarlierStreamFileText(name);
            writer.AddFile(name, std::vector<unsigned char>(text.begin(), text.end()));
        }
        writer.EndLevel();
    }
    const std::vector<unsigned char> today = writer.Write();
    OxbelWebHeader header;
    ASSERT_EQ(ParseOxbelWebHeader(header, earlier.data(), earlier.data() + earlier.size()), kOxbelWebParsed);
    const size_t totalSizeAt = header.headerSize - 4;
    // The length check keeps both compared ranges inside today's stream.
    ASSERT_GT(today.size(), header.headerSize + 13);
    EXPECT_TRUE(std::equal(earlier.begin(), earlier.begin() + static_cast<long>(totalSizeAt), today.begin()));
    EXPECT_TRUE(std::equal(earlier.begin() + static_cast<long>(header.headerSize),
                           earlier.begin() + static_cast<long>(header.headerSize + 13),
                           today.begin() + static_cast<long>(header.headerSize)));
    StreamHolder stream;
    // Today's stream must also decode and publish both levels.
    FeedAll(*stream, today);
    EXPECT_EQ(stream->GetError(), nullptr);
    EXPECT_EQ(stream->GetLevelsReady(), 2);
}
