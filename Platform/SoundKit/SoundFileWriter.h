#pragma once
#include <string>
#include <vector>

// Containers the kit writes. Wav and Aiff hold 16-bit PCM.
enum class SoundFileFormat
{
    Wav,
    Aiff,
    OggVorbis,
    Mp3,
};

// Writes sound files with libsndfile: float frames in, a file on disk or its bytes in memory out. One writer
// writes one file; not thread-safe.
class SoundFileWriter
{
public:
    SoundFileWriter();
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // A file on disk. Its header is brought up to date after every write, so the file stays readable if the
    // process ends without Close. False with a message.
    bool OpenFile(const std::string& path, SoundFileFormat format, int channels, int sampleRate, std::string& error);
    // A file in memory, read back with Close.
    bool OpenMemory(SoundFileFormat format, int channels, int sampleRate, std::string& error);
    // Interleaved samples, -1..1 (beyond that they are clipped).
    bool Write(const float* interleaved, int frames);
    // Finishes the file; the bytes of a memory file.
    std::vector<unsigned char> Close();
    bool IsOpen() const { return m_File != nullptr; }

    // The bytes behind OpenMemory, grown by libsndfile's writes.
    struct MemoryFile;

private:
    bool Open(const std::string* path, SoundFileFormat format, int channels, int sampleRate, std::string& error);

    void* m_File = nullptr; // SNDFILE
    MemoryFile* m_Memory = nullptr;
};

// The bytes of a whole sound file made from frames, the same bytes for the same frames; false with a message.
bool EncodeSoundFile(SoundFileFormat format, const float* interleaved, int frames, int channels, int sampleRate,
                     std::vector<unsigned char>& bytes, std::string& error);
