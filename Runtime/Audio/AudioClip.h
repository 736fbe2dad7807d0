#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/SoundKit/SoundChannel.h"
#include "Runtime/BaseClasses/NamedObject.h"

class Sound;
struct SoundCreateInfo;

// A sound asset: the encoded sound file as stored, turned into kit sounds through the audio manager. Decoded
// and compressed clips keep one sound that any number of channels play; a streamed clip keeps one sound per
// play at the same time. The clip owns its sounds and the channels of its stream instances. Read on the loading
// thread (which creates its sound) or the main thread; everything else on the main thread.
class AudioClip : public NamedObject
{
    OXBEL_DECLARE_CLASS(AudioClip, NamedObject)
    DECLARE_OBJECT_SERIALIZE(AudioClip)
public:
    // How the kit holds the sound (m_Stream).
    enum
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromResourceImage = 2,
    };

    AudioClip(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AudioClip() override;

    void DidLoadThreaded() override;
    void DidLoad(int mode) override;

    // True when the clip has a sound afterwards.
    bool LoadSound();
    void ReleaseSound();
    // After the kit was restarted: the data is read from the asset file again when it was freed.
    bool ReloadSound();
    // A new paused channel for this clip; null without a sound or channel.
    SoundChannel CreateChannel();

    // Seconds; 0 without a sound.
    float GetLength() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool Is3D() const { return m_3D; }
    uint32_t GetMode() const;
    Sound* GetSound() const { return m_Sound; }
    size_t GetStreamInstanceCount() const { return m_StreamInstances.size(); }
    const std::vector<uint8_t>& GetAudioData() const { return m_AudioData; }

    // For clips made in code (tests, tools); LoadSound makes the sound.
    void SetAudioData(std::vector<uint8_t> data) { m_AudioData = std::move(data); }
    void SetStorage(int stream, int type, bool is3D, bool useHardware);

private:
    SoundCreateInfo FillCreateInfo() const;
    // freesData: a clip decoded whole drops its bytes once the sound exists.
    Sound* CreateKitSound(bool freesData);
    SoundChannel CreateStreamChannel();
    template <class TransferFunction> void TransferAudioData(TransferFunction& transfer);

    int m_Frequency = 0;
    int m_Type = 0;
    int m_Format = 0;
    int m_Channels = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_BitsPerSample = 0;
    std::vector<uint8_t> m_AudioData;
    int m_Stream = kDecompressOnLoad;
    uint32_t m_StreamOffset = 0;
    uint32_t m_StreamSize = 0;
    std::string m_StreamPath;
    Sound* m_Sound = nullptr;
    // Streams: one sound per play at the same time, with the channel that played it last.
    std::vector<std::pair<Sound*, SoundChannel>> m_StreamInstances;
};
