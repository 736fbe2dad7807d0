/*
 * Exercises CompressedFileStreamMemory, which decodes an LZMA body fed to Process piece by piece
 * into a table of fixed-size blocks and then reads a file directory from the decoded bytes. The
 * first Process call must carry the 13-byte header: a properties byte, a 4-byte dictionary size
 * and an 8-byte little-endian uncompressed size. The tests patch those fields through
 * SetLittleEndian32 to provoke each failure. ReadBlocks reassembles the output from the block
 * table for comparison with the input, and ProcessInChunks replays a body in chunks of a chosen
 * size.
 */
#include <gtest/gtest.h>

#include <lzma.h>

#include <cstring>

#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Tests/Runtime/WebStream/WebStreamTestSupport.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{

// The decoded bytes, read back from the block table.
std::vector<unsigned char> ReadBlocks(const CompressedFileStreamMemory& stream)
{
    // Walks the table in kBlockSize steps with a shorter last piece, so 300000 bytes in
    // 102400-byte blocks read as 102400, 102400 and 95200.
    int size = stream.GetDecompressedBytes();
    std::vector<unsigned char*> blocks = stream.GetBlocks(size);
    std::vector<unsigned char> bytes;
    for (int position = 0; position < size; position += CompressedFileStreamMemory::kBlockSize)
    {
        int piece = std::min(size - position, CompressedFileStreamMemory::kBlockSize);
        unsigned char* block = blocks[static_cast<size_t>(position / CompressedFileStreamMemory::kBlockSize)];
        bytes.insert(bytes.end(), block, block + piece);
    }
    return bytes;
}

void ProcessInChunks(CompressedFileStream& stream, const std::vector<unsigned char>& body, size_t chunk)
{
    // The 13-byte header goes in a call of its own, since a shorter first call fails; the body
    // follows in chunks, the last one possibly shorter.
    stream.Process(body.data(), 13);
    for (size_t offset = 13; offset < body.size(); offset += chunk)
        stream.Process(body.data() + offset, static_cast<int>(std::min(chunk, body.size() - offset)));
}

void SetLittleEndian32(std::vector<unsigned char>& bytes, size_t at, unsigned int value)
{
    // Least significant byte first, matching the header's little-endian fields.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}
} // namespace

TEST(CompressedFileStream, ShortFirstChunksFailAndThirteenBytesOnlyDecodeTheProperties)
{
    std::vector<unsigned char> body = LzmaCompress(NoiseBytes(1000, 1));
    CompressedFileStreamMemory shortStream;
    shortStream.Process(body.data(), 12);
    EXPECT_STREQ(shortStream.GetError(), "Invalid Oxbel Web File (Couldn't Decode Properties).");

    CompressedFileStreamMemory exact;
    // Exactly the header: the size is known but nothing has been decoded yet.
    exact.Process(body.data(), 13);
    EXPECT_EQ(exact.GetError(), nullptr);
    EXPECT_TRUE(exact.IsDecoderReady());
    EXPECT_EQ(exact.GetUncompressedSize(), 1000);
    EXPECT_EQ(exact.GetDecompressedBytes(), 0);
}

TEST(CompressedFileStream, OversizedOrUnknownSizesAreRefusedBeforeAllocation)
{
    struct Case
    {
        unsigned int low, high;
    };
    // Each case gives a size Process must refuse: a low word alone above the int range, a nonzero
    // high word, or every bit set.
    const Case kCases[] = {{0x80000000u, 0}, {0xFFFFFFFFu, 0}, {5, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const Case& c : kCases)
    {
        std::vector<unsigned char> body = LzmaCompress(NoiseBytes(10, 2));
        SetLittleEndian32(body, 5, c.low);
        SetLittleEndian32(body, 9, c.high);
        CompressedFileStreamMemory stream;
        stream.Process(body.data(), static_cast<int>(body.size()));
        EXPECT_STREQ(stream.GetError(), "Invalid Oxbel Web File (Couldn't Decode Properties).")
            << c.low << " " << c.high;
        // The size is refused before any block is allocated, so the table stays empty.
        EXPECT_EQ(stream.GetBlockCount(), 0);
    }
}

TEST(CompressedFileStream, ChunkedInputLandsInBlocksAcrossBoundaries)
{
    // 300 000 bytes fed in small chunks produce many small steps at arbitrary positions (one of them crosses
    // the block boundary at 102 400 at some offset, as a step of 50 000 at 80 000 splits 22 400 / 27 600).
    std::vector<unsigned char> payload = NoiseBytes(300000, 3);
    memset(payload.data() + 80000, 7, 50000);
    std::vector<unsigned char> body = LzmaCompress(payload);
    // One-byte chunks, an odd chunk size and a single chunk for the whole body must all give the
    // same blocks.
    for (size_t chunk : {size_t(1), size_t(997), size_t(1) << 20})
    {
        CompressedFileStreamMemory stream;
        ProcessInChunks(stream, body, chunk);
        ASSERT_EQ(stream.GetError(), nullptr) << chunk;
        EXPECT_EQ(stream.GetDecompressedBytes(), 300000);
        // 300000 / 102400 = 2 in integer division, plus one, gives three blocks.
        EXPECT_EQ(stream.GetBlockCount(), 300000 / 102400 + 1);
        EXPECT_EQ(ReadBlocks(stream), payload) << chunk;
    }
}

TEST(CompressedFileStream, BlockTableHoldsSizeOverBlockSizePlusOne)
{
    CompressedFileStreamMemory stream;
    std::vector<unsigned char> body = LzmaCompress(std::vector<unsigned char>(204800, 1));
    stream.Process(body.data(), static_cast<int>(body.size()));
    // 204800 fills exactly two blocks, yet the table still has 204800 / 102400 + 1 = 3 entries.
    EXPECT_EQ(stream.GetBlockCount(), 3);
    EXPECT_EQ(stream.GetDecompressedBytes(), 204800);
}

TEST(CompressedFileStream, HugeDictionaryInTheHeaderIsCappedToTheData)
{
    std::vector<unsigned char> payload = NoiseBytes(5000, 4);
    std::vector<unsigned char> body = LzmaCompress(payload);
    // The dictionary size at offset 1 is set to its maximum, and decoding must still succeed and
    // give back the payload.
    SetLittleEndian32(body, 1, 0xFFFFFFFFu);
    CompressedFileStreamMemory stream;
    stream.Process(body.data(), static_cast<int>(body.size()));
    ASSERT_EQ(stream.GetError(), nullptr);
    EXPECT_EQ(ReadBlocks(stream), payload);
}

TEST(CompressedFileStream, CorruptDataFailsAndTrailingInputIsLeftUnread)
{
    std::vector<unsigned char> body = LzmaCompress(NoiseBytes(5000, 5));
    std::vector<unsigned char> corrupt = body;
    corrupt[13] = 0xFF; // the range coder's first byte is always 0
    CompressedFileStreamMemory broken;
    broken.Process(corrupt.data(), static_cast<int>(corrupt.size()));
    EXPECT_STREQ(broken.GetError(), "Invalid Oxbel Web File (Decompression Failure).");

    std::vector<unsigned char> trailing = body;
    // 5000 junk bytes follow the body; decoding stops at the announced 5000 bytes, and a later
    // call with more input leaves the count there without raising an error.
    trailing.insert(trailing.end(), 5000, 0xAB);
    CompressedFileStreamMemory stream;
    stream.Process(trailing.data(), static_cast<int>(trailing.size()));
    stream.Process(trailing.data() + 13, 100);
    EXPECT_EQ(stream.GetError(), nullptr);
    EXPECT_EQ(stream.GetDecompressedBytes(), 5000);
}

TEST(CompressedFileStream, AnEndMarkIsReadAfterTheAnnouncedSizeOnly)
{
    // A body with an end mark after its data, as other writers make it: LZMA1 always ends with one.
    const std::vector<unsigned char> payload = NoiseBytes(3000, 8);
    std::vector<unsigned char> marked = LzmaCompress(payload);
    lzma_options_lzma options;
    ASSERT_FALSE(lzma_lzma_preset(&options, 5));
    // A 64 KiB dictionary; the raw encoder writes no header, so the 13 header bytes taken from
    // LzmaCompress stay in front and output starts after them.
    options.dict_size = 1 << 16;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Room for twice the payload after the header, enough for incompressible noise.
    marked.resize(13 + payload.size() * 2);
    size_t written = 13;
    ASSERT_EQ(lzma_raw_buffer_encode(filters, nullptr, payload.data(), payload.size(), marked.data(), &written,
                                     marked.size()),
              LZMA_OK);
    marked.resize(written);
    CompressedFileStreamMemory stream;
    stream.Process(marked.data(), static_cast<int>(marked.size()));
    ASSERT_EQ(stream.GetError(), nullptr);
    EXPECT_EQ(ReadBlocks(stream), payload);

    // Announced longer than the data: the end mark comes early.
    SetLittleEndian32(marked, 5, 3500);
    CompressedFileStreamMemory early;
    early.Process(marked.data(), static_cast<int>(marked.size()));
    // The mark arrives after 3000 bytes while 3500 are announced, which fails.
    EXPECT_STREQ(early.GetError(), "Invalid Oxbel Web File (Decompression Failure).");
}

TEST(CompressedFileStream, DirectoryListsOnlyFilesWhoseBytesArePresent)
{
    OxbelWebWriter writer;
    writer.AddFile("first", NoiseBytes(1000, 6));
    writer.AddFile("second", NoiseBytes(200000, 7));
    std::vector<unsigned char> payload = writer.BuildPayload();
    std::vector<unsigned char> body = LzmaCompress(payload);
    CompressedFileStreamMemory stream;
    // Decode until the first file is complete but not the second.
    size_t offset = 13;
    stream.Process(body.data(), 13);
    // The payload starts with the directory; once 2000 bytes are decoded, the 1000-byte first file
    // is whole but the 200000-byte second is not.
    while (stream.GetDecompressedBytes() < 2000)
    {
        stream.Process(body.data() + offset, 64);
        offset += 64;
    }
    // Only entries whose end is already decoded are listed.
    ASSERT_TRUE(stream.UpdateDirectory());
    ASSERT_EQ(stream.GetFiles().size(), 1u);
    EXPECT_EQ(stream.GetFiles().count("first"), 1u);
    stream.Process(body.data() + offset, static_cast<int>(body.size() - offset));
    ASSERT_TRUE(stream.UpdateDirectory());
    ASSERT_EQ(stream.GetFiles().size(), 2u);
    const CompressedFileStream::Entry& second = stream.GetFiles().at("second");
    EXPECT_EQ(second.end - second.start, 200000);
    // The second file ends the payload, so its end equals the payload size.
    EXPECT_EQ(second.end, static_cast<int>(payload.size()));
}

TEST(CompressedFileStream, DirectoryErrorsKeepTheEntriesReadBefore)
{
    struct Case
    {
        const char* thirdName;
        bool cutName;
        unsigned int size;
    };
    // Each third entry is refused: a name cut short, names with '..' or a leading '/', an empty
    // name, or a start of 100 plus a size of 0x7FFFFFF0, which passes the int maximum.
    const Case kCases[] = {
        {"third", true, 1},      {"../outside", false, 1}, {"/etc/passwd", false, 1},
        {"a/../../b", false, 1}, {"", false, 1},           {"big", false, 0x7FFFFFF0u},
    };
    for (const Case& c : kCases)
    {
        // The layout the reader expects: a 4-byte big-endian entry count, then for each entry its
        // name, a NUL, and a big-endian start and size.
        std::vector<unsigned char> directory = {0, 0, 0, 3};
        auto add = [&](const std::string& name, unsigned int start, unsigned int size, bool cut)
        {
            directory.insert(directory.end(), name.begin(), name.end());
            // A cut entry stops right after the name, with neither its NUL nor its numbers.
            if (cut)
                return;
            directory.push_back(0);
            for (unsigned int value : {start, size})
                for (int shift = 24; shift >= 0; shift -= 8)
                    directory.push_back(static_cast<unsigned char>(value >> shift));
        };
        add("a", 0, 1, false);
        add("sub/b", 1, 1, false);
        add(c.thirdName, 100, c.size, c.cutName);
        CompressedFileStreamMemory stream;
        std::vector<unsigned char> body = LzmaCompress(std::vector<unsigned char>(10, 0));
        stream.Process(body.data(), static_cast<int>(body.size()));
        EXPECT_FALSE(stream.ReadDirectory(directory.data(), static_cast<int>(directory.size()))) << c.thirdName;
        EXPECT_STREQ(stream.GetError(), "Invalid Oxbel Web File (Can't read Directory).");
        // The two valid entries read before the failure stay in the file list.
        EXPECT_EQ(stream.GetFiles().size(), 2u) << c.thirdName;
    }
}
