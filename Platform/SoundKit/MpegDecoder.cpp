#include <mpg123.h>

#include "Platform/SoundKit/SoundDecoder.h"

namespace
{
// An MPEG audio frame header: 11 sync bits, a version other than the reserved one, a layer, a bit-rate index
// other than 15 and a sample-rate index other than 3.
bool IsFrameHeader(const unsigned char* p)
{
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x18) != 0x08 && (p[1] & 0x06) != 0 &&
           (p[2] & 0xF0) != 0xF0 && (p[2] & 0x0C) != 0x0C;
}

const size_t kMaxOutputBytes = size_t(48000) * 2 * 2 * 60 * 30;

struct Decoder
{
    mpg123_handle* handle = nullptr;
    ~Decoder()
    {
        if (handle)
            mpg123_delete(handle);
    }
};
} // namespace

bool LooksLikeMpegAudio(const unsigned char* data, size_t size)
{
    if (size >= 3 && data[0] == 'I' && data[1] == 'D' && data[2] == '3')
        return true;
    return size >= 4 && IsFrameHeader(data);
}

SoundResult DecodeMpegAudio(const unsigned char* data, size_t size, SoundSamples& out)
{
    Decoder decoder;
    int error = MPG123_OK;
    decoder.handle = mpg123_new(nullptr, &error);
    if (!decoder.handle)
        return kSoundErrMemory;
    mpg123_param(decoder.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit output at the stream's own rate and channel count.
    mpg123_format_none(decoder.handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder.handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(decoder.handle) != MPG123_OK || mpg123_feed(decoder.handle, data, size) != MPG123_OK)
        return kSoundErrFormat;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<int16_t> frames;
    unsigned char block[16384];
    for (;;)
    {
        size_t done = 0;
        int status = mpg123_read(decoder.handle, block, sizeof(block), &done);
        if (status == MPG123_NEW_FORMAT)
            mpg123_getformat(decoder.handle, &rate, &channels, &encoding);
        const int16_t* samples = reinterpret_cast<const int16_t*>(block);
        frames.insert(frames.end(), samples, samples + done / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE || frames.size() * 2 > kMaxOutputBytes)
            break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            break;
    }
    if (channels <= 0 || rate <= 0 || frames.size() < static_cast<size_t>(channels))
        return kSoundErrFormat;
    frames.resize(frames.size() - frames.size() % static_cast<size_t>(channels));
    out.frames = std::move(frames);
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.bits = 16;
    out.type = kSoundTypeMpeg;
    return kSoundOK;
}
