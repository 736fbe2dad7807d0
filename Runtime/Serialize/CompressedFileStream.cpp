#define OXBEL_LOG_FILE "Runtime/Serialize/CompressedFileStream"
#include "Runtime/Serialize/CompressedFileStream.h"

#include <lzma.h>

#include <algorithm>

const char* const kCantDecodePropertiesError = "Invalid Oxbel Web File (Couldn't Decode Properties).";
const char* const kDecompressionFailureError = "Invalid Oxbel Web File (Decompression Failure).";
const char* const kCantReadDirectoryError = "Invalid Oxbel Web File (Can't read Directory).";

namespace
{
const int kLzmaPropertiesSize = 5;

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
    lzma_stream state = LZMA_STREAM_INIT;
    ~Decoder() { lzma_end(&state); }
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
    // The property byte packs the literal context bits, the literal position bits and the position bits.
    lzma_options_lzma options = {};
    const unsigned int packed = bytes[0];
    options.lc = packed % 9;
    options.lp = packed / 9 % 5;
    options.pb = packed / 45;
    // Matches never reach further back than the start of the data, so a dictionary larger than the data is
    // never used: cap it, so that a header cannot make the decoder allocate more than the data needs.
    options.dict_size = std::min(ReadLittleEndian32(bytes + 1), std::max(sizeLow, 4096u));
    // The body ends after the announced size; an end mark may follow there (other writers add one), nowhere else.
    options.ext_size_low = sizeLow;
    options.ext_size_high = 0;
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    m_Decoder = std::make_unique<Decoder>();
    if (packed >= 9 * 5 * 5 || lzma_raw_decoder(&m_Decoder->state, filters) != LZMA_OK)
    {
        m_Decoder.reset();
        SetError(kCantDecodePropertiesError);
        return false;
    }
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
        lzma_stream& state = m_Decoder->state;
        state.next_in = bytes;
        state.avail_in = static_cast<size_t>(length);
        state.next_out = m_OutputBuffer.get();
        state.avail_out = static_cast<size_t>(std::min(remaining, kOutputBufferSize));
        const lzma_ret result = lzma_code(&state, LZMA_RUN);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
        {
            SetError(kDecompressionFailureError);
            return;
        }
        const int consumed = length - static_cast<int>(state.avail_in);
        const int produced = static_cast<int>(state.next_out - m_OutputBuffer.get());
        bytes += consumed;
        length -= consumed;
        if (produced > 0)
        {
            WriteDecompressedData(produced);
            m_DecompressedBytes.fetch_add(produced, std::memory_order_release);
        }
        // The decoder ended (the announced size reached, the end checked): input past it is left unread.
        if (result == LZMA_STREAM_END)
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
