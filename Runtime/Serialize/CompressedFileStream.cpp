#define OXBEL_LOG_FILE "Runtime/Serialize/CompressedFileStream"
#include "Runtime/Serialize/CompressedFileStream.h"

#include <lzma/LzmaDec.h>

#include <algorithm>
#include <cstdlib>

const char* const kCantDecodePropertiesError = "Invalid Oxbel Web File (Couldn't Decode Properties).";
const char* const kDecompressionFailureError = "Invalid Oxbel Web File (Decompression Failure).";
const char* const kCantReadDirectoryError = "Invalid Oxbel Web File (Can't read Directory).";

namespace
{
void* LzmaAlloc(void*, size_t size)
{
    return malloc(size);
}

void LzmaFree(void*, void* address)
{
    free(address);
}

unsigned int ReadLittleEndian32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned int>(bytes[3]) << 24);
}

unsigned int ReadBigEndian32(const unsigned char* bytes)
{
    return (static_cast<unsigned int>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// A contained file's name is a path relative to the stream's folder; it must not reach outside it.
bool IsContainedPath(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos)
        return false;
    size_t begin = 0;
    while (begin <= name.size())
    {
        size_t end = name.find('/', begin);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(begin, end - begin, "..") == 0 && end - begin == 2)
            return false;
        begin = end + 1;
    }
    return true;
}
} // namespace

struct CompressedFileStream::Decoder
{
    CLzmaDec state;
    ISzAlloc allocator = {&LzmaAlloc, &LzmaFree};
    Decoder() { LzmaDec_Construct(&state); }
    ~Decoder() { LzmaDec_Free(&state, &allocator); }
};

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() = default;

void CompressedFileStream::SetError(const char* message)
{
    const char* none = nullptr;
    m_Error.compare_exchange_strong(none, message, std::memory_order_acq_rel);
}

void CompressedFileStream::Process(const unsigned char* bytes, int length)
{
    if (GetError())
        return;
    if (!m_DecoderReady)
    {
        if (!DecodeProperties(bytes, length))
            return;
        bytes += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decompress(bytes, length);
}

bool CompressedFileStream::DecodeProperties(const unsigned char* bytes, int length)
{
    if (length < kLzmaHeaderSize)
    {
        SetError(kCantDecodePropertiesError);
        return false;
    }
    // The size is kept in a signed 32-bit count: larger (or unknown, all bits set) sizes are refused before
    // anything is allocated from them.
    unsigned int sizeLow = ReadLittleEndian32(bytes + 5);
    unsigned int sizeHigh = ReadLittleEndian32(bytes + 9);
    if (sizeHigh != 0 || sizeLow > 0x7FFFFFFFu)
    {
        SetError(kCantDecodePropertiesError);
        return false;
    }
    // Matches never reach further back than the start of the data, so a dictionary larger than the data is
    // never used: cap it, so that a header cannot make the decoder allocate more than the data needs.
    unsigned char properties[LZMA_PROPS_SIZE];
    std::copy(bytes, bytes + LZMA_PROPS_SIZE, properties);
    unsigned int dictionarySize = ReadLittleEndian32(bytes + 1);
    unsigned int neededSize = std::max(sizeLow, 4096u);
    if (dictionarySize > neededSize)
        for (int i = 0; i < 4; ++i)
            properties[1 + i] = static_cast<unsigned char>(neededSize >> (8 * i));

    m_Decoder = std::make_unique<Decoder>();
    if (LzmaDec_Allocate(&m_Decoder->state, properties, LZMA_PROPS_SIZE, &m_Decoder->allocator) != SZ_OK)
    {
        m_Decoder.reset();
        SetError(kCantDecodePropertiesError);
        return false;
    }
    LzmaDec_Init(&m_Decoder->state);
    m_UncompressedSize = static_cast<int>(sizeLow);
    m_OutputBuffer.reset(new unsigned char[kOutputBufferSize]);
    m_DecoderReady = true;
    return true;
}

void CompressedFileStream::Decompress(const unsigned char* bytes, int length)
{
    while (length > 0 && m_Decoder && !GetError())
    {
        int remaining = m_UncompressedSize - m_DecompressedBytes.load(std::memory_order_relaxed);
        // Input past the announced end is left unread; the stream's length check reports it.
        if (remaining <= 0)
            return;
        int room = std::min(remaining, kOutputBufferSize);
        ELzmaFinishMode finishMode = remaining <= kOutputBufferSize ? LZMA_FINISH_END : LZMA_FINISH_ANY;
        SizeT produced = static_cast<SizeT>(room);
        SizeT consumed = static_cast<SizeT>(length);
        ELzmaStatus status;
        SRes result = LzmaDec_DecodeToBuf(&m_Decoder->state, m_OutputBuffer.get(), &produced, bytes, &consumed,
                                          finishMode, &status);
        if (result != SZ_OK)
        {
            SetError(kDecompressionFailureError);
            return;
        }
        bytes += consumed;
        length -= static_cast<int>(consumed);
        if (produced > 0)
        {
            WriteDecompressedData(static_cast<int>(produced));
            m_DecompressedBytes.fetch_add(static_cast<int>(produced), std::memory_order_release);
        }
        // An end mark before the announced size: the decoder takes nothing more, and the length check reports it.
        if (consumed == 0 && produced == 0)
            return;
    }
}

void CompressedFileStream::Finish()
{
    m_Decoder.reset();
    m_OutputBuffer.reset();
}

bool CompressedFileStream::ReadDirectory(const unsigned char* bytes, int length)
{
    m_Files.clear();
    const unsigned char* end = bytes + std::max(length, 0);
    if (end - bytes < 4)
    {
        SetError(kCantReadDirectoryError);
        return false;
    }
    unsigned int count = ReadBigEndian32(bytes);
    const unsigned char* cursor = bytes + 4;
    for (unsigned int i = 0; i < count; ++i)
    {
        const unsigned char* nameEnd = std::find(cursor, end, 0);
        if (nameEnd == end || end - (nameEnd + 1) < 8)
        {
            SetError(kCantReadDirectoryError);
            return false;
        }
        std::string name(reinterpret_cast<const char*>(cursor), static_cast<size_t>(nameEnd - cursor));
        unsigned long long start = ReadBigEndian32(nameEnd + 1);
        unsigned long long size = ReadBigEndian32(nameEnd + 5);
        if (!IsContainedPath(name) || start + size > 0x7FFFFFFFull)
        {
            SetError(kCantReadDirectoryError);
            return false;
        }
        AddFile(name, static_cast<int>(start), static_cast<int>(start + size));
        cursor = nameEnd + 9;
    }
    return true;
}
