/*
 * Decodes what libsndfile reads (WAV, AIFF, Ogg) straight from memory. The Reader functions form a
 * read-only virtual file over a MemoryReader. DecodeWithSndfile opens it, checks the header, reads
 * 16-bit frames in blocks, and maps the format to a bit depth and sound type.
 */
#include <algorithm>
#include <cstring>

#include "Platform/SoundKit/CodecLibraries.h"
#include "Platform/SoundKit/SoundDecoder.h"

namespace
{
struct MemoryReader
{
    const unsigned char* data;
    sf_count_t size;
    sf_count_t position;
};

MemoryReader& Reader(void* data)
{
    return *static_cast<MemoryReader*>(data);
}

sf_count_t ReaderLength(void* data)
{
    return Reader(data).size;
}

sf_count_t ReaderSeek(sf_count_t offset, int whence, void* data)
{
    MemoryReader& reader = Reader(data);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end. Example: with size 100 and
    // position 40, SEEK_CUR by 70 targets 110, which is past the end, so -1 is returned and the
    // position stays.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? reader.position : reader.size;
    sf_count_t target = base + offset;
    if (target < 0 || target > reader.size)
        return -1;
    reader.position = target;
    return target;
}

sf_count_t ReaderRead(void* out, sf_count_t count, void* data)
{
    MemoryReader& reader = Reader(data);
    // Reads are cut short at the end: asking for 50 bytes at position 80 of 100 copies 20.
    sf_count_t taken = std::min(count, reader.size - reader.position);
    if (taken <= 0)
        return 0;
    memcpy(out, reader.data + reader.position, static_cast<size_t>(taken));
    reader.position += taken;
    return taken;
}

// The file is opened for reading only, so writes store nothing.
sf_count_t ReaderWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t ReaderTell(void* data)
{
    return Reader(data).position;
}

int BitsOf(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 8;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        // Unlisted formats, PCM_16 among them, report 16 bits. This is the source's depth; the
        // decoded samples are always 16-bit.
        return 16;
    }
}

int TypeOf(int format)
{
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return kSoundTypeWav;
    case SF_FORMAT_AIFF:
        return kSoundTypeAiff;
    case SF_FORMAT_OGG:
        return kSoundTypeOggVorbis;
    default:
        return kSoundTypeUnknown;
    }
}

// Longer sounds are refused rather than decoded into gigabytes.
const sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 30;
} // namespace

SoundResult DecodeWithSndfile(const unsigned char* data, size_t size, SoundSamples& out)
{
    const SndfileLibrary* sndfile = SndfileLibrary::TryOpen();
    if (!sndfile)
        return kSoundErrFormat;
    // It is static so its address stays valid. It holds only function pointers, and each call's
    // state lives in its own reader.
    static SF_VIRTUAL_IO io = {&ReaderLength, &ReaderSeek, &ReaderRead, &ReaderWrite, &ReaderTell};
    MemoryReader reader{data, static_cast<sf_count_t>(size), 0};
    SF_INFO info{};
    SNDFILE* file = sndfile->OpenVirtual(&io, SFM_READ, &info, &reader);
    if (!file)
        return kSoundErrFormat;
    SoundResult result = kSoundOK;
    // The header must give 1 to 16 channels, a positive rate and at most kMaxFrames (86,400,000)
    // frames. A failure still reaches the Close below.
    if (info.channels <= 0 || info.channels > 16 || info.samplerate <= 0 || info.frames > kMaxFrames)
        result = kSoundErrFormat;
    if (result == kSoundOK)
    {
        // Some containers do not know their length: read until the data ends.
        std::vector<int16_t> frames;
        std::vector<int16_t> block(static_cast<size_t>(4096) * info.channels);
        sf_count_t read = 0;
        while ((read = sndfile->ReadFramesShort(file, block.data(), 4096)) > 0 &&
               static_cast<sf_count_t>(frames.size()) / info.channels < kMaxFrames)
            frames.insert(frames.end(), block.begin(), block.begin() + read * info.channels);
        out.frames = std::move(frames);
        out.channels = info.channels;
        out.rate = info.samplerate;
        out.bits = BitsOf(info.format);
        out.type = TypeOf(info.format);
    }
    sndfile->Close(file);
    return result;
}
