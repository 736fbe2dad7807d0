// Implements the memory variant of the compressed stream. Decoded steps are copied into fixed-size
// blocks, each allocated the first time data reaches it, and the block table is sized once from
// the announced size. On the main thread, the directory is re-read from the first block and lists
// only files whose bytes have all arrived. GetBlocks and CopyDecompressed read the decoded data
// back by block index and offset.
#define OXBEL_LOG_FILE "Runtime/Serialize/CompressedFileStreamMemory"
#include "Runtime/Serialize/CompressedFileStreamMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Utilities/LogAssert.h"

CompressedFileStreamMemory::CompressedFileStreamMemory() = default;

CompressedFileStreamMemory::~CompressedFileStreamMemory()
{
    // Table entries never allocated are still null from the value-initialized table, and delete[]
    // on null does nothing.
    for (int i = 0; i < m_BlockCount; ++i)
        delete[] m_BlockTable[i];
}

bool CompressedFileStreamMemory::AllocateBlockTable()
{
    // One entry more than the whole blocks, so an announced size of 204800 gives 3 entries.
    int count = GetUncompressedSize() / kBlockSize + 1;
    m_BlockTable.reset(new (std::nothrow) unsigned char*[static_cast<size_t>(count)]());
    if (!m_BlockTable)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", GetUncompressedSize());
        return false;
    }
    m_BlockCount = count;
    return true;
}

void CompressedFileStreamMemory::WriteDecompressedData(int count)
{
    if (!m_BlockTable && !AllocateBlockTable())
    {
        SetError(kDecompressionFailureError);
        return;
    }
    const unsigned char* source = GetOutputBuffer();
    int position = GetDecompressedBytes();
    while (count > 0)
    {
        int block = position / kBlockSize;
        int offset = position % kBlockSize;
        // A write reaching past the table's blocks records a failure instead of indexing out of
        // the table.
        if (block >= m_BlockCount)
        {
            SetError(kDecompressionFailureError);
            return;
        }
        if (!m_BlockTable[block])
        {
            m_BlockTable[block] = new (std::nothrow) unsigned char[kBlockSize];
            if (!m_BlockTable[block])
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n", kBlockSize);
                SetError(kDecompressionFailureError);
                return;
            }
        }
        // For example, position 102000 with count 1000 puts 400 bytes at the end of block 0 and
        // the other 600 at the start of block 1.
        int piece = std::min(count, kBlockSize - offset);
        memcpy(m_BlockTable[block] + offset, source, static_cast<size_t>(piece));
        source += piece;
        position += piece;
        count -= piece;
    }
}

void CompressedFileStreamMemory::AddFile(const std::string& name, int start, int end)
{
    // A file not yet fully decoded is left out. ReadDirectory clears the table first, so the file
    // appears on a later UpdateDirectory.
    if (GetDecompressedBytes() >= end)
        m_Files[name] = Entry{end, m_BlockTable.get(), start};
}

bool CompressedFileStreamMemory::UpdateDirectory()
{
    int decompressed = GetDecompressedBytes();
    if (decompressed == 0 || !m_BlockTable)
        return true;
    // Only the first block is parsed, capped at the bytes decoded so far, so the directory must
    // fit in it.
    return ReadDirectory(m_BlockTable[0], std::min(decompressed, kBlockSize));
}

std::vector<unsigned char*> CompressedFileStreamMemory::GetBlocks(int end) const
{
    // Rounds up: end 102401 needs 2 blocks. The count is capped at the table size.
    int used = std::min((std::max(end, 0) + kBlockSize - 1) / kBlockSize, m_BlockCount);
    return std::vector<unsigned char*>(m_BlockTable.get(), m_BlockTable.get() + used);
}

void CompressedFileStreamMemory::CopyDecompressed(int position, int count, unsigned char* destination) const
{
    while (count > 0)
    {
        int offset = position % kBlockSize;
        int piece = std::min(count, kBlockSize - offset);
        memcpy(destination, m_BlockTable[position / kBlockSize] + offset, static_cast<size_t>(piece));
        destination += piece;
        position += piece;
        count -= piece;
    }
}
