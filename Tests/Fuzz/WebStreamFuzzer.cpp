// Feeds arbitrary bytes to the web stream reader. The first byte picks what the rest is:
//   0: a whole stream file, fed in chunks whose size the second byte picks, then decoded and published;
//   1: the decompressed data of a stream (directory and files), LZMA-encoded here so the directory reader and
//      the block table see arbitrary content behind a valid body;
//   2: a header alone.
// Nothing may crash, leak or hang; every failure must end as a recorded error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Serialize/CompressedFileStreamMemory.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

namespace
{
void FuzzWholeStream(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    size_t chunk = static_cast<size_t>(data[0]) * 97 + 1;
    ++data;
    --size;
    OxbelWebStream* stream = OxbelWebStream::Create(nullptr, 0);
    stream->Retain();
    for (size_t offset = 0; offset < size; offset += chunk)
    {
        size_t length = std::min(chunk, size - offset);
        stream->Feed(data + offset, static_cast<int>(length), offset + length == size);
    }
    if (size == 0)
        stream->Feed(nullptr, 0, true);
    stream->StopThread();
    if (!stream->IsDone() ||
        (!stream->GetError() && stream->GetLevelsReady() != static_cast<int>(stream->GetHeader().levels.size())))
        __builtin_trap();
    stream->Release();
}

void FuzzDecompressedData(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> body = LzmaCompress(std::vector<unsigned char>(data, data + size));
    CompressedFileStreamMemory stream;
    stream.Process(body.data(), static_cast<int>(body.size()));
    if (stream.GetError() || stream.GetDecompressedBytes() != static_cast<int>(size))
        __builtin_trap();
    if (stream.UpdateDirectory())
        for (const auto& file : stream.GetFiles())
            if (file.second.start < 0 || file.second.start > file.second.end ||
                file.second.end > static_cast<int>(size) ||
                stream.GetBlocks(file.second.end).size() * CompressedFileStreamMemory::kBlockSize <
                    static_cast<size_t>(file.second.end))
                __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        FuzzWholeStream(data + 1, size - 1);
        break;
    case 1:
        FuzzDecompressedData(data + 1, size - 1);
        break;
    default:
    {
        OxbelWebHeader header;
        ParseOxbelWebHeader(header, data + 1, data + size);
        break;
    }
    }
    return 0;
}
