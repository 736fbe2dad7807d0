/*
 * Encodes interleaved float frames through libsndfile, either to a path or to a MemoryFile driven
 * by libsndfile's virtual I/O callbacks. Open closes any earlier file, checks the format and opens
 * the target. Write passes the frames on, and Close finishes the file and hands out the in-memory
 * bytes. EncodeSoundFile runs that cycle in memory. For Ogg Vorbis it then rewrites every page's
 * serial number and checksum so that equal input yields equal bytes.
 */
#include "Platform/SoundKit/SoundFileWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Platform/SoundKit/CodecLibraries.h"

// The write target for OpenMemory: a growing byte buffer plus a cursor that the callbacks below
// move.
struct SoundFileWriter::MemoryFile
{
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

namespace
{
int FormatCode(SoundFileFormat format)
{
    switch (format)
    {
    case SoundFileFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileFormat::Aiff:
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    case SoundFileFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    // Returned for a value outside the enum.
    return 0;
}

SoundFileWriter::MemoryFile& Memory(void* data)
{
    return *static_cast<SoundFileWriter::MemoryFile*>(data);
}

sf_count_t MemoryLength(void* data)
{
    return static_cast<sf_count_t>(Memory(data).bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* data)
{
    SoundFileWriter::MemoryFile& file = Memory(data);
    // SEEK_SET counts from 0, SEEK_CUR from the cursor, and anything else from the current length.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : MemoryLength(data);
    // A seek before the start fails with -1 and leaves the cursor where it was.
    if (base + offset < 0)
        return -1;
    file.position = base + offset;
    return file.position;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* data)
{
    SoundFileWriter::MemoryFile& file = Memory(data);
    // A cursor at or beyond the end leaves 0 available, so the read returns 0 and copies nothing.
    sf_count_t available = std::max<sf_count_t>(0, MemoryLength(data) - file.position);
    sf_count_t taken = std::min(count, available);
    if (taken > 0)
        memcpy(out, file.bytes.data() + file.position, static_cast<size_t>(taken));
    file.position += taken;
    return taken;
}

sf_count_t MemoryWrite(const void* in, sf_count_t count, void* data)
{
    SoundFileWriter::MemoryFile& file = Memory(data);
    // Writing past the end grows the buffer. resize value-initialises, so any gap left by an
    // earlier seek reads as zeros.
    size_t end = static_cast<size_t>(file.position + count);
    if (end > file.bytes.size())
        file.bytes.resize(end);
    memcpy(file.bytes.data() + file.position, in, static_cast<size_t>(count));
    file.position += count;
    return count;
}

sf_count_t MemoryTell(void* data)
{
    return Memory(data).position;
}

// Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, not reflected, starting at 0, over the whole page with its
// checksum field zeroed.
uint32_t OggPageChecksum(const unsigned char* page, size_t size)
{
    uint32_t checksum = 0;
    for (size_t i = 0; i < size; ++i)
    {
        // The byte enters the top 8 bits and is shifted out most significant bit first.
        checksum ^= static_cast<uint32_t>(page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            checksum = (checksum & 0x80000000u) ? (checksum << 1) ^ 0x04C11DB7u : checksum << 1;
    }
    return checksum;
}

void StoreLittleEndian32(unsigned char* bytes, uint32_t value)
{
    // The least significant byte is stored first.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// libsndfile numbers each Ogg stream it writes from the clock, so the same frames would encode differently on every
// run; one fixed serial number makes the bytes repeatable (a file holds a single stream, so nothing needs it to be
// unique). A page is "OggS", version, flags, granule position (8 bytes), serial number (4, little-endian), sequence
// number (4), checksum (4), segment count, the segments' sizes, then the segments.
void FixOggSerialNumber(std::vector<unsigned char>& bytes)
{
    const uint32_t kSerialNumber = 0x4F78626C;
    const size_t kFixedHeaderSize = 27;
    size_t page = 0;
    // The walk stops at the first offset that lacks a full fixed header or does not begin with
    // "OggS".
    while (page + kFixedHeaderSize <= bytes.size() && memcmp(bytes.data() + page, "OggS", 4) == 0)
    {
        // Byte 26 of the fixed header is the segment count, and the segment-size table follows it.
        size_t segmentCount = bytes[page + 26];
        size_t size = kFixedHeaderSize + segmentCount;
        // On a truncated page the walk stops, and everything from that page on is left as it was.
        if (page + size > bytes.size())
            return;
        for (size_t i = 0; i < segmentCount; ++i)
            size += bytes[page + kFixedHeaderSize + i];
        if (page + size > bytes.size())
            return;
        StoreLittleEndian32(bytes.data() + page + 14, kSerialNumber);
        // The checksum field must be zero while the checksum is computed, so it is cleared before
        // the new value is stored.
        StoreLittleEndian32(bytes.data() + page + 22, 0);
        StoreLittleEndian32(bytes.data() + page + 22, OggPageChecksum(bytes.data() + page, size));
        page += size;
    }
}
} // namespace

SoundFileWriter::SoundFileWriter() = default;

SoundFileWriter::~SoundFileWriter()
{
    // Closing here finishes the file even when the caller never calls Close. Any memory bytes are
    // dropped.
    Close();
}

bool SoundFileWriter::OpenFile(const std::string& path, SoundFileFormat format, int channels, int sampleRate,
                               std::string& error)
{
    return Open(&path, format, channels, sampleRate, error);
}

bool SoundFileWriter::OpenMemory(SoundFileFormat format, int channels, int sampleRate, std::string& error)
{
    return Open(nullptr, format, channels, sampleRate, error);
}

bool SoundFileWriter::Open(const std::string* path, SoundFileFormat format, int channels, int sampleRate,
                           std::string& error)
{
    // Reopening ends the previous file first, and discards its memory bytes.
    Close();
    const SndfileLibrary* sndfile = SndfileLibrary::TryOpen();
    if (!sndfile)
    {
        error = "the sound file encoder (libsndfile) could not be loaded";
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = FormatCode(format);
    if (!sndfile->FormatCheck(&info))
    {
        error = "cannot write " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                " Hz in this format";
        return false;
    }
    SNDFILE* file = nullptr;
    if (path)
    {
        file = sndfile->Open(path->c_str(), SFM_WRITE, &info);
    }
    else
    {
        // The callback table is built once and shared by every writer. Each writer's own state
        // reaches the callbacks as m_Memory.
        static SF_VIRTUAL_IO io = {&MemoryLength, &MemorySeek, &MemoryRead, &MemoryWrite, &MemoryTell};
        m_Memory = new MemoryFile();
        file = sndfile->OpenVirtual(&io, SFM_WRITE, &info, m_Memory);
    }
    if (!file)
    {
        error = std::string(path ? *path + ": " : "") + sndfile->ErrorText(nullptr);
        // Deleting a null pointer does nothing, so this also covers the file-path case.
        delete m_Memory;
        m_Memory = nullptr;
        return false;
    }
    // Float samples beyond ±1 are clipped instead of wrapping when they are converted to 16-bit
    // PCM.
    sndfile->Command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // On disk the header is rewritten after each write, so the file stays readable before Close.
    // Memory bytes are handed out only after Close, so they do not need this.
    if (path)
        sndfile->Command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    m_File = file;
    return true;
}

bool SoundFileWriter::Write(const float* interleaved, int frames)
{
    // Zero or negative frames count as success when a file is open. With no open file the call
    // fails.
    if (!m_File || frames <= 0)
        return m_File != nullptr;
    // A file is open only once the library is loaded.
    return SndfileLibrary::TryOpen()->WriteFramesFloat(static_cast<SNDFILE*>(m_File), interleaved, frames) == frames;
}

std::vector<unsigned char> SoundFileWriter::Close()
{
    std::vector<unsigned char> bytes;
    if (m_File)
        SndfileLibrary::TryOpen()->Close(static_cast<SNDFILE*>(m_File));
    m_File = nullptr;
    if (m_Memory)
        bytes.swap(m_Memory->bytes);
    delete m_Memory;
    m_Memory = nullptr;
    return bytes;
}

bool EncodeSoundFile(SoundFileFormat format, const float* interleaved, int frames, int channels, int sampleRate,
                     std::vector<unsigned char>& bytes, std::string& error)
{
    SoundFileWriter writer;
    if (!writer.OpenMemory(format, channels, sampleRate, error))
        return false;
    if (!writer.Write(interleaved, frames))
    {
        error = "the encoder refused the samples";
        return false;
    }
    bytes = writer.Close();
    // This runs after Close, because Close writes the final pages.
    if (format == SoundFileFormat::OggVorbis)
        FixOggSerialNumber(bytes);
    // An empty result counts as failure and comes with its own message.
    if (bytes.empty())
        error = "the encoder wrote nothing";
    return !bytes.empty();
}
