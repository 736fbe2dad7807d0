/*
 * DecodeSound picks a decoder for an encoded buffer. First it honours a suggested MPEG or module
 * type, and if that decoder fails it falls through. After that, signature checks run in a fixed
 * order, and the first one that matches decides the decoder and its result.
 */
#include "Platform/SoundKit/SoundDecoder.h"

#include <cstring>

namespace
{
bool StartsWith(const unsigned char* data, size_t size, const char* magic, size_t offset = 0)
{
    // The size check runs before memcmp, so a buffer shorter than offset plus the magic length is
    // never read past its end.
    size_t length = strlen(magic);
    return size >= offset + length && memcmp(data + offset, magic, length) == 0;
}

// Containers libsndfile reads, told by their first bytes; libsndfile's own guessing would also take raw data.
bool LooksLikeSndfileContainer(const unsigned char* data, size_t size)
{
    // WAV needs "RIFF" at 0 and "WAVE" at 8, and AIFF needs "FORM" with "AIFF" or "AIFC" at 8. Ogg
    // and FLAC are recognised by their first four bytes.
    return (StartsWith(data, size, "RIFF") && StartsWith(data, size, "WAVE", 8)) ||
           (StartsWith(data, size, "FORM") &&
            (StartsWith(data, size, "AIFF", 8) || StartsWith(data, size, "AIFC", 8))) ||
           StartsWith(data, size, "OggS") || StartsWith(data, size, "fLaC");
}

bool IsModuleType(int type)
{
    return type == kSoundTypeMod || type == kSoundTypeS3m || type == kSoundTypeXm || type == kSoundTypeIt;
}
} // namespace

SoundResult DecodeSound(const unsigned char* data, size_t size, int suggestedType, SoundSamples& out)
{
    if (data == nullptr || size == 0)
        return kSoundErrFormat;
    // kSoundTypeAudioQueue is treated as a hint for MPEG data as well.
    bool suggestsMpeg = suggestedType == kSoundTypeMpeg || suggestedType == kSoundTypeAudioQueue;
    if (suggestsMpeg && DecodeMpegAudio(data, size, out) == kSoundOK)
        return kSoundOK;
    if (IsModuleType(suggestedType) && DecodeModule(data, size, out) == kSoundOK)
        return kSoundOK;
    // This check must come before the sndfile one, which also matches "OggS". Without it, Ogg data
    // would go to libsndfile instead of libvorbisfile.
    if (StartsWith(data, size, "OggS"))
        return DecodeOggVorbis(data, size, out);
    if (LooksLikeSndfileContainer(data, size))
        return DecodeWithSndfile(data, size, out);
    if (LooksLikeModule(data, size))
        return DecodeModule(data, size, out);
    // Skipped when MPEG was suggested, because that decoder has already been tried and failed.
    if (!suggestsMpeg && LooksLikeMpegAudio(data, size))
        return DecodeMpegAudio(data, size, out);
    return kSoundErrFormat;
}
