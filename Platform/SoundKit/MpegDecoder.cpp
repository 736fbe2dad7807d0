/*
 * Decodes MPEG audio with mpg123 by feeding the whole buffer at once and reading 16-bit samples
 * until the decoder needs more input or is done. LooksLikeMpegAudio accepts data that starts with
 * an ID3 tag or a plausible frame header. Once New succeeds, Decoder deletes the handle on every
 * return path.
 */
#include "Platform/SoundKit/CodecLibraries.h"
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

// The cap is 30 minutes of 16-bit stereo at 48 kHz: 48000 × 2 × 2 × 1800 = 345,600,000 bytes.
const size_t kMaxOutputBytes = size_t(48000) * 2 * 2 * 60 * 30;

struct Decoder
{
    const Mpg123Library& mpg123;
    mpg123_handle* handle = nullptr;
    ~Decoder()
    {
        if (handle)
            mpg123.Delete(handle);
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
    const Mpg123Library* mpg123 = Mpg123Library::TryOpen();
    if (!mpg123)
        return kSoundErrFormat;
    Decoder decoder{*mpg123};
    int error = MPG123_OK;
    decoder.handle = mpg123->New(nullptr, &error);
    if (!decoder.handle)
        return kSoundErrMemory;
    mpg123->Param(decoder.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit output at the stream's own rate and channel count.
    mpg123->FormatNone(decoder.handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123->Rates(&rates, &rateCount);
    // Every rate the library supports is allowed, mono or stereo, so no resampling or channel
    // change is asked for; only the encoding is fixed.
    for (size_t i = 0; i < rateCount; ++i)
        mpg123->Format(decoder.handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // All the data goes in through one Feed, so MPG123_NEED_MORE from Read means the input is used
    // up.
    if (mpg123->OpenFeed(decoder.handle) != MPG123_OK || mpg123->Feed(decoder.handle, data, size) != MPG123_OK)
        return kSoundErrFormat;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    std::vector<int16_t> frames;
    unsigned char block[16384];
    for (;;)
    {
        size_t done = 0;
        int status = mpg123->Read(decoder.handle, block, sizeof(block), &done);
        if (status == MPG123_NEW_FORMAT)
            mpg123->GetFormat(decoder.handle, &rate, &channels, &encoding);
        const int16_t* samples = reinterpret_cast<const int16_t*>(block);
        frames.insert(frames.end(), samples, samples + done / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE || frames.size() * 2 > kMaxOutputBytes)
            break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            break;
    }
    // Fails when no format was announced or not one whole frame was decoded. The resize drops a
    // partial last frame: 5 samples in stereo become 4.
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
