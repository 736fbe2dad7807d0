#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <string>

// Turns the LZMA body of a web stream (the LZMA-alone layout: 5 property bytes, a 64-bit little-endian size, the
// compressed data) into readable contained files while the body still arrives. Fed in order by the stream's
// decompression thread through Process; decodes in steps of at most kOutputBufferSize bytes and hands every step
// to the variant (memory blocks or the web cache). The directory at the start of the decompressed data lists the
// contained files. Errors are recorded once (GetError) and stop all further decoding.
class CompressedFileStream
{
public:
    static constexpr int kOutputBufferSize = 0x40000;
    static constexpr int kLzmaHeaderSize = 13;

    // A contained file: [start, end) in the decompressed data; blocks is the memory variant's block table.
    struct Entry
    {
        int end = 0;
        unsigned char* const* blocks = nullptr;
        int start = 0;
    };
    typedef std::map<std::string, Entry> FileMap;

    CompressedFileStream();
    virtual ~CompressedFileStream();
    CompressedFileStream(const CompressedFileStream&) = delete;
    CompressedFileStream& operator=(const CompressedFileStream&) = delete;

    // The next chunk of the body. The first chunk must hold the whole 13-byte LZMA header. Does nothing once an
    // error is recorded. Decompression thread.
    void Process(const unsigned char* bytes, int length);
    // Parses the directory from [bytes, bytes + length) into the file table (cleared first), through AddFile.
    // False, with the directory error recorded, when an entry is cut short or names a path that would leave
    // the stream's folder (absolute, or with a ".." component), or gives a range outside 0 .. 2^31.
    bool ReadDirectory(const unsigned char* bytes, int length);
    // Called once the whole body is decoded; frees the decoder and the output buffer.
    virtual void Finish();
    virtual bool IsDiskCache() const = 0;

    const char* GetError() const { return m_Error.load(std::memory_order_acquire); }
    bool IsDecoderReady() const { return m_DecoderReady; }
    // The announced size, -1 before the LZMA header was read.
    int GetUncompressedSize() const { return m_UncompressedSize; }
    // Grows on the decompression thread; the bytes below it are written and readable (acquire).
    int GetDecompressedBytes() const { return m_DecompressedBytes.load(std::memory_order_acquire); }
    // Read and replaced on the main thread only.
    const FileMap& GetFiles() const { return m_Files; }

protected:
    // The last step's count bytes are in m_OutputBuffer and belong at GetDecompressedBytes().
    virtual void WriteDecompressedData(int count) = 0;
    virtual void AddFile(const std::string& name, int start, int end) = 0;
    void SetError(const char* message);
    const unsigned char* GetOutputBuffer() const { return m_OutputBuffer.get(); }

    FileMap m_Files;

private:
    struct Decoder;
    bool DecodeProperties(const unsigned char* bytes, int length);
    void Decompress(const unsigned char* bytes, int length);

    bool m_DecoderReady = false;
    std::unique_ptr<Decoder> m_Decoder;
    int m_UncompressedSize = -1;
    std::atomic<int> m_DecompressedBytes{0};
    std::unique_ptr<unsigned char[]> m_OutputBuffer;
    std::atomic<const char*> m_Error{nullptr};
};

// The messages a web stream can end with.
extern const char* const kCantDecodePropertiesError;
extern const char* const kDecompressionFailureError;
extern const char* const kCantReadDirectoryError;
