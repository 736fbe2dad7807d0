#pragma once
#include <cstdint>
#include <vector>

#include "Platform/SoundKit/SoundKitTypes.h"

// Decoded sample data of one sound: 16-bit frames, interleaved. Shared by every channel that plays it.
struct SoundSamples
{
    std::vector<int16_t> frames;
    int channels = 0;
    int rate = 0;
    int bits = 0; // bits per sample of the source data
    int type = kSoundTypeUnknown;
    int64_t GetFrameCount() const { return channels > 0 ? static_cast<int64_t>(frames.size()) / channels : 0; }
};

// A sound made by SoundSystem::CreateSound, decoded whole at creation. Owned by the system until Release,
// which also ends every channel playing it. Its data is its own: the bytes it was made from may be freed
// right after creation.
class Sound
{
public:
    // type: SoundType; format: SoundFormat of the decoded data; bits: of the source data.
    SoundResult GetFormat(int* type, int* format, int* channels, int* bits) const;
    // The rate it plays at by default (Hz) and its default channel priority.
    SoundResult GetDefaults(float* frequency, int* priority) const;
    // In kSoundTimeUnitMs, kSoundTimeUnitPcm or kSoundTimeUnitRawBytes (of the encoded data).
    SoundResult GetLength(uint32_t* length, int timeUnit) const;
    // Loop bits; a channel takes them when it starts.
    SoundResult SetMode(uint32_t mode);
    SoundResult GetMode(uint32_t* mode) const;
    SoundResult Release();

    bool IsStream() const { return (m_Mode & kSoundCreateStream) != 0; }
    const SoundSamples& GetSamples() const { return m_Samples; }
    float GetDefaultFrequency() const { return m_DefaultFrequency; }

private:
    friend class SoundSystem;
    Sound(SoundSystem* system, SoundSamples samples, uint32_t mode, float defaultFrequency, int format,
          uint32_t encodedBytes);

    SoundSystem* m_System;
    SoundSamples m_Samples;
    uint32_t m_Mode;
    float m_DefaultFrequency;
    int m_Format;
    uint32_t m_EncodedBytes;
};
