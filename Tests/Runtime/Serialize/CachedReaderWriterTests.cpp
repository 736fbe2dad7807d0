/*
 * Tests the block-based serialization caches and the reader and writer that walk them.
 * CachedWriter fills a BlockMemoryCacher, and the block counts below imply 256-byte blocks.
 * CachedReader reads a start-and-size range of any cacher, and zero-fills and logs when asked for
 * bytes past it. FileCacherRead pages a file in fixed-size blocks and shares a table of open
 * files, MemoryCacherReadBlocks serves caller-owned blocks, and ResourceImage loads a whole file
 * and checks requested ranges. Helpers make temporary folders and predictable byte patterns so
 * reads can be checked byte for byte.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Makes a unique folder from the XXXXXX template. mkdtemp edits the array in place, so it must be
// a writable char array, and an empty string comes back when creation fails.
std::string MakeTempFolder()
{
    char pattern[] = "/tmp/oxbel-serialize-XXXXXX";
    char* folder = mkdtemp(pattern);
    return folder ? folder : "";
}

// Byte i is i*7+3 truncated to a byte: i=40 gives 283, stored as 27. Since 7 is odd, any 256
// consecutive bytes are all different, so an offset error of less than 256 bytes shows up as a
// mismatch.
std::vector<unsigned char> Sequence(int count)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

// Writes the bytes from position 0 and completes the write, so the cache holds exactly these bytes
// before a reader is set up.
void Fill(BlockMemoryCacher& cache, const std::vector<unsigned char>& bytes)
{
    CachedWriter writer;
    writer.InitWrite(cache);
    writer.Write(bytes.data(), static_cast<int>(bytes.size()));
    writer.CompleteWriting();
}
} // namespace

TEST(CachedWriter, WriteEndingOnBlockEndMovesToNextBlock)
{
    BlockMemoryCacher cache;
    CachedWriter writer;
    writer.InitWrite(cache);
    writer.SetPosition(252);
    int value = 0x11223344;
    // Position 252 plus a 4-byte int ends exactly at 256. The writer has then moved on to a second
    // block, hence a count of 2, while CompleteWriting still reports 256 as the length.
    writer.Write(value);
    EXPECT_EQ(writer.GetPosition(), 256);
    EXPECT_EQ(cache.GetBlockCount(), 2);
    EXPECT_EQ(writer.CompleteWriting(), 256);
}

TEST(CachedReader, ReadEndingOnBlockEndIsServedInBlock)
{
    BlockMemoryCacher cache;
    Fill(cache, Sequence(600));
    CachedReader reader;
    reader.InitRead(cache, 0, 600);
    reader.SetPosition(252);
    int value = 0;
    // Bytes 252 to 256 end on a block end and are read from the first block. The expected value is
    // memcpy'd from the same offset, so the check holds in either byte order.
    reader.Read(value);
    EXPECT_EQ(reader.GetPosition(), 256);
    int expected;
    std::vector<unsigned char> bytes = Sequence(600);
    memcpy(&expected, bytes.data() + 252, 4);
    EXPECT_EQ(value, expected);
    // Across blocks and whole blocks.
    std::vector<unsigned char> out(590);
    reader.SetPosition(5);
    // From 5, 590 bytes run to 595, crossing the block ends at 256 and 512; End returns that final
    // position.
    reader.Read(out.data(), 590);
    EXPECT_EQ(0, memcmp(out.data(), bytes.data() + 5, 590));
    EXPECT_EQ(reader.End(), 595);
}

TEST(CachedReader, ReadPastRangeZeroFillsAndReportsOnce)
{
    BlockMemoryCacher cache;
    Fill(cache, Sequence(100));
    LogCapture log;
    CachedReader reader;
    reader.InitRead(cache, 20, 40);
    reader.SetPosition(58);
    unsigned char out[10];
    memset(out, 0xff, sizeof(out));
    // 58+10 passes the range end at 60, which is start 20 plus size 40. The whole output is
    // zeroed, not just the last 8 bytes, and the position is left at 58.
    reader.Read(out, 10);
    for (unsigned char byte : out)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(reader.GetPosition(), 58);
    ASSERT_EQ(log.Count(), 1U);
    EXPECT_EQ(log.Entries()[0].message,
              "The file 'MemoryStream' is corrupted! Remove it and launch oxbel again!\n[Position out of bounds!]");
    // A second out-of-range read adds no new log entry.
    reader.Read(out, 10);
    EXPECT_EQ(log.Count(), 1U);
}

TEST(CachedReader, AlignmentRunningPastTheRangeEndStopsThereWithoutAReport)
{
    BlockMemoryCacher cache;
    Fill(cache, Sequence(600));
    // Ranges ending inside a block, one byte before a block end and right on a 4-byte boundary.
    struct Case
    {
        int start;
        int size;
        int readTo;
        int alignedTo;
    };
    // Each case gives the range start, its size, the position reached and where Align leaves it.
    // Align rounds up to a multiple of four but never past start+size: 21 stays at 21 and stops at
    // 22 when the range ends there, and reaches 24 when the range ends at 24. 255 stays at 255
    // because the range ends one byte before the block end at 256, and 6 goes to 8 inside a range
    // ending at 9.
    const Case kCases[] = {{8, 13, 21, 21}, {8, 14, 21, 22}, {8, 16, 21, 24}, {200, 55, 255, 255}, {4, 5, 6, 8}};
    for (const Case& c : kCases)
    {
        LogCapture log;
        CachedReader reader;
        reader.InitRead(cache, c.start, c.size);
        reader.SetPosition(c.readTo);
        reader.Align();
        EXPECT_EQ(reader.GetPosition(), c.alignedTo) << c.start << "+" << c.size;
        // End returns the aligned position and, inside the range, logs nothing.
        EXPECT_EQ(reader.End(), c.alignedTo);
        EXPECT_EQ(log.Count(), 0U) << c.start << "+" << c.size;
    }
    // Past the end already, the position stays out of range and the end reports the file.
    LogCapture log;
    CachedReader reader;
    reader.InitRead(cache, 8, 13);
    unsigned char out[16];
    // The 16-byte read overruns the 13-byte range. Across that read, Align and End, exactly one
    // message is logged in all.
    reader.Read(out, 16);
    reader.Align();
    reader.End();
    EXPECT_EQ(log.Count(), 1U);
}

TEST(MemoryCacherReadBlocks, LastBlockHoldsTheRest)
{
    struct Case
    {
        int total;
        int lastBlockBytes;
    };
    // A total of exactly 102400 fills block 0, while 102401 puts its last byte alone in block 1.
    // (total-1)/102400 picks that last block, 0 and 1 respectively.
    const Case kCases[] = {{102400, 102400}, {102401, 1}};
    std::vector<unsigned char> storage(204800, 1);
    for (const Case& c : kCases)
    {
        // The braces pass the addresses of two blocks, 102400 bytes apart in storage.
        MemoryCacherReadBlocks cache({storage.data(), storage.data() + 102400}, c.total);
        unsigned char* start;
        unsigned char* end;
        cache.LockCacheBlock((c.total - 1) / 102400, &start, &end);
        EXPECT_EQ(end - start, c.lastBlockBytes) << c.total;
    }
}

TEST(BlockMemoryCacher, SetFileLengthKeepsWholeBlocksPlusOne)
{
    BlockMemoryCacher cache;
    unsigned char* start;
    unsigned char* end;
    // Locking block 9 for write creates blocks 0 through 9.
    cache.LockCacheBlockForWrite(9, &start, &end);
    EXPECT_EQ(cache.GetBlockCount(), 10);
    // 512 bytes are two whole 256-byte blocks, and one more block is kept, giving 3.
    cache.SetFileLength(512);
    EXPECT_EQ(cache.GetBlockCount(), 3);
    EXPECT_EQ(cache.GetFileLength(), 512);
}

TEST(BlockMemoryCacher, AllItsMemoryComesFromAndGoesBackToItsAllocator)
{
    // Counts what is taken and given back, and lends it from the heap.
    class CountingAllocator : public BaseAllocator
    {
    public:
        void* Allocate(size_t size) override
        {
            ++taken;
            largest = std::max(largest, size);
            return malloc(size);
        }
        // Null pointers are not counted, so returned matches taken only when every real allocation
        // is given back.
        void Deallocate(void* pointer) override
        {
            if (pointer)
                ++returned;
            free(pointer);
        }
        int taken = 0, returned = 0;
        size_t largest = 0;
    } allocator;
    {
        BlockMemoryCacher cache(&allocator);
        EXPECT_EQ(allocator.taken, 1) << "the array of block addresses, reserved at once";
        EXPECT_GE(allocator.largest, 256 * sizeof(unsigned char*));
        unsigned char* start;
        unsigned char* end;
        // Past 256 blocks the array grows, still through the allocator.
        cache.LockCacheBlockForWrite(299, &start, &end);
        // Block 299 means 300 block allocations, plus one for a larger address array once 256
        // entries no longer fit: 1 + 300 + 1 = 302.
        EXPECT_EQ(allocator.taken, 1 + 300 + 1);
    }
    // After the cache's scope ends, every allocation has gone back through Deallocate.
    EXPECT_EQ(allocator.returned, allocator.taken);
}

TEST(FileCacherRead, ReadsFileThroughBlocksAndEvictsUnlocked)
{
    std::string folder = MakeTempFolder();
    std::string path = folder + "/data.bin";
    std::vector<unsigned char> bytes = Sequence(1000);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), 1000, path));
    // Reads go through 64-byte blocks, so the 1000-byte file ends in a partial sixteenth block of
    // 40 bytes (1000 = 15*64 + 40).
    FileCacherRead cache(path, 64, 2);
    EXPECT_EQ(cache.GetFileLength(), 1000);
    CachedReader reader;
    reader.InitRead(cache, 0, 1000);
    std::vector<unsigned char> out(1000);
    for (int i = 0; i < 1000; i += 10)
        reader.Read(out.data() + i, 10);
    EXPECT_EQ(out, bytes);
    reader.End();
    // Once End releases the reader's block, no more than 2 blocks remain cached.
    EXPECT_LE(cache.GetCachedBlockCount(), 2);
    DeleteFileOrDirectory(folder);
}

TEST(FileCacherRead, SixthFileClosesTheLeastRecentlyUsed)
{
    std::string folder = MakeTempFolder();
    std::vector<std::unique_ptr<FileCacherRead>> caches;
    for (int i = 0; i < 6; ++i)
    {
        std::string path = folder + "/file" + std::to_string(i);
        std::vector<unsigned char> bytes = Sequence(16);
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), 16, path));
        // Each 16-byte file is two 8-byte blocks.
        caches.push_back(std::make_unique<FileCacherRead>(path, 8, 1));
    }
    unsigned char* start;
    unsigned char* end;
    for (int i = 0; i < 5; ++i)
    {
        // Locking then unlocking opens each of the first five files in turn, so file0 is the least
        // recently used.
        caches[i]->LockCacheBlock(0, &start, &end);
        caches[i]->UnlockCacheBlock(0);
    }
    EXPECT_TRUE(IsFileOpenInReadCacheTable(folder + "/file0"));
    caches[5]->LockCacheBlock(0, &start, &end);
    EXPECT_FALSE(IsFileOpenInReadCacheTable(folder + "/file0"));
    EXPECT_TRUE(IsFileOpenInReadCacheTable(folder + "/file5"));
    // Block 1 of file0 needs that file again. It is reopened, yields byte 8 of the pattern, and
    // file1, now the oldest, is closed.
    caches[0]->LockCacheBlock(1, &start, &end);
    EXPECT_EQ(start[0], Sequence(16)[8]);
    EXPECT_TRUE(IsFileOpenInReadCacheTable(folder + "/file0"));
    EXPECT_FALSE(IsFileOpenInReadCacheTable(folder + "/file1"));
    // Destroys the caches before their folder is removed.
    caches.clear();
    DeleteFileOrDirectory(folder);
}

TEST(ResourceImage, LoadsWholeFileAndChecksRanges)
{
    std::string folder = MakeTempFolder();
    std::string path = folder + "/level0.resourceImage";
    std::vector<unsigned char> bytes = Sequence(64);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), 64, path));
    ResourceImage image(path, false);
    EXPECT_EQ(image.GetSize(), 64);
    // 60+4 ends exactly at the 64-byte size, so it is allowed; 61+4 goes one byte past and gets
    // null.
    ASSERT_NE(image.GetData(60, 4), nullptr);
    EXPECT_EQ(*image.GetData(60, 4), bytes[60]);
    EXPECT_EQ(image.GetData(61, 4), nullptr);
    // An offset of 0xffffffff plus 2 would wrap to 1 in 32-bit arithmetic, yet the request is
    // still refused.
    EXPECT_EQ(image.GetData(0xffffffffu, 2), nullptr);
    // With the second argument true the image holds no data.
    ResourceImage streamed(path, true);
    EXPECT_FALSE(streamed.HasData());
    DeleteFileOrDirectory(folder);
}
