/*
 * Builds the sound tests' inputs: interleaved float buffers, the bytes of those buffers encoded as
 * a sound file, and a tracker module assembled byte by byte.
 */
#include "Tests/Platform/SoundKit/SoundFixtures.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace SoundFixtures
{
std::vector<float> Constant(float value, int frames, int channels)
{
    // Interleaved, so the buffer holds frames times channels values.
    return std::vector<float>(static_cast<size_t>(frames) * channels, value);
}

std::vector<float> Sine(float frequency, int frames, int sampleRate, int channels)
{
    // 6.2831853 is 2π. Every channel of a frame gets the same value, so a stereo buffer is the
    // mono sine twice over.
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame) * channels + channel] =
                0.5F * std::sin(6.2831853F * frequency * static_cast<float>(frame) / static_cast<float>(sampleRate));
    return samples;
}

std::vector<unsigned char> Encode(SoundFileFormat format, const std::vector<float>& samples, int channels,
                                  int sampleRate)
{
    std::vector<unsigned char> bytes;
    std::string error;
    // The frame count is the sample count divided by channels. Because the check is an EXPECT, the
    // helper still returns, possibly with empty bytes, when encoding fails.
    bool encoded = EncodeSoundFile(format, samples.data(), static_cast<int>(samples.size()) / channels, channels,
                                   sampleRate, bytes, error);
    EXPECT_TRUE(encoded) << error;
    return bytes;
}

std::vector<unsigned char> MakeModule()
{
    const int kSampleBytes = 2000;
    // Layout: a 20-byte title, 31 sample headers of 30 bytes, the song length, the restart byte
    // and a 128-byte order table, which puts the tag at byte 1080.
    std::vector<unsigned char> bytes(20, 0); // title
    memcpy(bytes.data(), "oxbel test", 10);
    for (int sample = 0; sample < 31; ++sample)
    {
        unsigned char header[30] = {};
        if (sample == 0)
        {
            header[22] = (kSampleBytes / 2) >> 8; // length in words, big-endian
            header[23] = (kSampleBytes / 2) & 0xFF;
            header[25] = 64; // volume
            header[29] = 1;  // loop length 1 word: no loop
        }
        bytes.insert(bytes.end(), header, header + 30);
    }
    bytes.push_back(1);   // song length
    bytes.push_back(127); // restart position
    // An order table of zeros makes every position play pattern 0.
    bytes.insert(bytes.end(), 128, 0);
    for (char c : std::string("M.K."))
        bytes.push_back(static_cast<unsigned char>(c));
    // One pattern: 64 rows of 4 cells. Row 0: sample 1 at period 214 on channel 0, speed 1 on channel 1.
    std::vector<unsigned char> pattern(64 * 4 * 4, 0);
    // Each cell is 4 bytes, so the second channel's cell starts at byte 4.
    pattern[0] = 0x00;
    pattern[1] = 214;
    pattern[2] = 0x10;
    pattern[4 + 2] = 0x0F;
    pattern[4 + 3] = 0x01;
    bytes.insert(bytes.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < kSampleBytes; ++i)
        bytes.push_back(static_cast<unsigned char>((i / 16) % 2 ? 0x40 : 0xC0));
    return bytes;
}
} // namespace SoundFixtures
