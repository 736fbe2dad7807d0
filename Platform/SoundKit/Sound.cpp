/*
 * Sound keeps one decoded sound's samples together with its mode, default rate, decoded format and
 * encoded size. The getters report these through optional out-pointers. The mode is read and
 * written under the owning system's recursive lock, the same lock channel calls take. Release
 * hands the sound back to its system.
 */
#include "Platform/SoundKit/Sound.h"

#include <mutex>

#include "Platform/SoundKit/SoundSystem.h"

// Private: only SoundSystem makes sounds. The samples are moved in, so the sound owns its decoded
// frames.
Sound::Sound(SoundSystem* system, SoundSamples samples, uint32_t mode, float defaultFrequency, int format,
             uint32_t encodedBytes)
    : m_System(system), m_Samples(std::move(samples)), m_Mode(mode), m_DefaultFrequency(defaultFrequency),
      m_Format(format), m_EncodedBytes(encodedBytes)
{
}

// Each null out-pointer is skipped, so a caller can ask for one value alone.
SoundResult Sound::GetFormat(int* type, int* format, int* channels, int* bits) const
{
    if (type)
        *type = m_Samples.type;
    if (format)
        *format = m_Format;
    if (channels)
        *channels = m_Samples.channels;
    if (bits)
        *bits = m_Samples.bits;
    return kSoundOK;
}

SoundResult Sound::GetDefaults(float* frequency, int* priority) const
{
    if (frequency)
        *frequency = m_DefaultFrequency;
    // A fixed 128 for every sound; no per-sound priority is stored.
    if (priority)
        *priority = 128;
    return kSoundOK;
}

SoundResult Sound::GetLength(uint32_t* length, int timeUnit) const
{
    if (!length)
        return kSoundErrInvalidParam;
    int64_t frames = m_Samples.GetFrameCount();
    switch (timeUnit)
    {
    case kSoundTimeUnitPcm:
        *length = static_cast<uint32_t>(frames);
        return kSoundOK;
    case kSoundTimeUnitMs:
        *length = m_Samples.rate > 0 ? static_cast<uint32_t>(frames * 1000 / m_Samples.rate) : 0;
        return kSoundOK;
    case kSoundTimeUnitRawBytes:
        *length = m_EncodedBytes;
        return kSoundOK;
    default:
        return kSoundErrInvalidParam;
    }
}

SoundResult Sound::SetMode(uint32_t mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    // Only the bit groups present in mode are replaced: passing kSound3D alone leaves the loop
    // bits as they were.
    if (mode & (kSoundLoopOff | kSoundLoopNormal))
        m_Mode = (m_Mode & ~uint32_t(kSoundLoopOff | kSoundLoopNormal)) | (mode & (kSoundLoopOff | kSoundLoopNormal));
    if (mode & (kSound2D | kSound3D))
        m_Mode = (m_Mode & ~uint32_t(kSound2D | kSound3D)) | (mode & (kSound2D | kSound3D));
    return kSoundOK;
}

SoundResult Sound::GetMode(uint32_t* mode) const
{
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    *mode = m_Mode;
    return kSoundOK;
}

SoundResult Sound::Release()
{
    // The system takes the sound back, so the caller must not use the pointer afterwards.
    m_System->ReleaseSound(this);
    return kSoundOK;
}
