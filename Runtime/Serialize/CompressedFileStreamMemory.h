#pragma once
#include <memory>
#include <vector>

#include "Runtime/Serialize/CompressedFileStream.h"

// Keeps a web stream's decompressed data in memory, in 102400-byte blocks laid out as the file layer's block
// reader (MemoryCacherReadBlocks) reads them, so contained files are read in place. The block table is sized
// from the announced size on the first write; blocks are allocated as the data reaching them arrives, so an
// announced size alone never commits memory. Owned by its web stream; readers given block pointers must be
// done before the stream is deleted.
class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    static constexpr int kBlockSize = 102400;

    CompressedFileStreamMemory();
    ~CompressedFileStreamMemory() override;

    // Main thread: re-reads the directory from the first block, recording every file whose bytes are all
    // present. True when nothing was decoded yet; false with the directory error recorded.
    bool UpdateDirectory();
    // The blocks that hold [0, end) of the decompressed data; end must lie within the decoded bytes.
    std::vector<unsigned char*> GetBlocks(int end) const;
    // Copies decoded bytes [position, position + count) out of the blocks.
    void CopyDecompressed(int position, int count, unsigned char* destination) const;
    bool IsDiskCache() const override { return false; }
    // The block table's size, 0 before the first write.
    int GetBlockCount() const { return m_BlockCount; }

protected:
    void WriteDecompressedData(int count) override;
    void AddFile(const std::string& name, int start, int end) override;

private:
    bool AllocateBlockTable();

    std::unique_ptr<unsigned char*[]> m_BlockTable;
    int m_BlockCount = 0;
};
