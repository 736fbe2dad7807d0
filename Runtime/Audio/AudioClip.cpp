#include "Runtime/Audio/AudioClip.h"

#include <type_traits>

#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(AudioClip)

namespace
{
const uint32_t kMode3D = 0x04008052; // custom rolloff, MPEG search, software mixing, 3D, loop normally
const uint32_t kMode2D = 0x0400804A; // the same in 2D
// Index of the streamed resource image among a file's three.
const int kStreamedResourceImage = 2;

// Types the kit decodes while playing when held compressed; others are streamed from memory instead.
bool IsCompressedSampleType(int type)
{
    switch (type)
    {
    case 2:
    case 9:
    case 10:
    case 12:
    case 13:
    case 17:
    case 20:
    case 21:
    case 22:
        return true;
    default:
        return false;
    }
}
} // namespace

AudioClip::AudioClip(BaseAllocator* allocator, ObjectCreationMode mode) : NamedObject(allocator, mode) {}

AudioClip::~AudioClip()
{
    ReleaseSound();
}

template <class TransferFunction> void AudioClip::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.TransferWithTypeString(m_Format, "m_Format", "SInt32", kNotEditableMask);
    transfer.TransferWithTypeString(m_Type, "m_Type", "SInt32", kNotEditableMask);
    transfer.Transfer(m_3D, "m_3D", kNotEditableMask);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kNotEditableMask);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kNotEditableMask);
    TransferAudioData(transfer);
}

// A clip streamed from its file's streamed resource image records where its data lies instead of reading it;
// without such an image the bytes are read as usual and the clip is decoded into memory.
template <class TransferFunction> void AudioClip::TransferAudioData(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        if (m_Stream == kStreamFromResourceImage)
        {
            transfer.ActivateResourceImage(kStreamedResourceImage);
            std::string path = transfer.GetResourceImagePath();
            if (!path.empty())
            {
                transfer.Transfer(m_StreamSize, "ri_size");
                transfer.Transfer(m_StreamOffset, "ri_offset");
                transfer.DeactivateResourceImage();
                m_StreamPath = path;
                m_AudioData.clear();
                return;
            }
            transfer.DeactivateResourceImage();
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

void AudioClip::SetStorage(int stream, int type, bool is3D, bool useHardware)
{
    m_Stream = stream;
    m_Type = type;
    m_3D = is3D;
    m_UseHardware = useHardware;
}

void AudioClip::DidLoadThreaded()
{
    LoadSound();
}

void AudioClip::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Read on the loading thread, the sound was made there.
    if ((mode & 0x2) == 0)
        LoadSound();
}

uint32_t AudioClip::GetMode() const
{
    uint32_t mode = m_3D ? kMode3D : kMode2D;
    if (!m_StreamPath.empty())
        return mode | kSoundCreateStream;
    mode |= kSoundOpenMemory;
    if (m_Stream == kCompressedInMemory)
        mode |= IsCompressedSampleType(m_Type) ? kSoundCreateCompressedSample : kSoundCreateStream;
    return mode;
}

SoundCreateInfo AudioClip::FillCreateInfo() const
{
    SoundCreateInfo info;
    bool fromFile = !m_StreamPath.empty();
    info.length = fromFile ? m_StreamSize : static_cast<uint32_t>(m_AudioData.size());
    info.fileOffset = fromFile ? m_StreamOffset : 0;
    info.numChannels = m_Channels;
    info.defaultFrequency = m_Frequency;
    info.format = m_Format;
    info.suggestedSoundType = m_Type;
    return info;
}

Sound* AudioClip::CreateKitSound(bool freesData)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return nullptr;
    uint32_t mode = GetMode();
    if (!m_StreamPath.empty())
        return manager->CreateSound(m_StreamPath.c_str(), FillCreateInfo(), mode, m_UseHardware);
    if (m_AudioData.empty())
        return nullptr;
    Sound* sound =
        manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), FillCreateInfo(), mode, m_UseHardware);
    // The kit decoded the data whole: the bytes are no longer needed (ReloadSound reads them again).
    if (freesData && (mode & kSoundCreateStream) == 0)
        std::vector<uint8_t>().swap(m_AudioData);
    return sound;
}

bool AudioClip::LoadSound()
{
    ReleaseSound();
    m_Sound = CreateKitSound(true);
    if (!m_Sound)
        return false;
    bool isStream = (GetMode() & kSoundCreateStream) != 0;
    if (isStream && !m_UseHardware)
        m_StreamInstances.emplace_back(m_Sound, SoundChannel());
    m_Sound->GetFormat(nullptr, nullptr, &m_Channels, &m_BitsPerSample);
    float frequency = 0.0F;
    m_Sound->GetDefaults(&frequency, nullptr);
    m_Frequency = static_cast<int>(frequency);
    // A hardware-decoded stream makes its sound anew at every play.
    if (isStream && m_UseHardware)
    {
        m_Sound->Release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::ReleaseSound()
{
    if (m_StreamInstances.empty())
    {
        if (m_Sound)
            m_Sound->Release();
    }
    else
    {
        for (auto& [sound, channel] : m_StreamInstances)
        {
            channel.Stop();
            sound->Release();
        }
        m_StreamInstances.clear();
    }
    m_Sound = nullptr;
}

bool AudioClip::ReloadSound()
{
    // Re-reading the object from its file wakes it, which makes the sound.
    if (m_AudioData.empty() && m_StreamPath.empty() && IsPersistent())
        return GetPersistentManager().ReloadFromDisk(this);
    return LoadSound();
}

SoundChannel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return SoundChannel();
    uint32_t mode = GetMode();
    SoundChannel channel;
    if ((mode & kSoundCreateStream) == 0)
    {
        channel = m_Sound ? manager->PlaySound(m_Sound, true) : SoundChannel();
    }
    else if (m_UseHardware)
    {
        // One play at a time: releasing the sound ends the play before.
        if (m_Sound)
            m_Sound->Release();
        m_Sound = CreateKitSound(false);
        channel = m_Sound ? manager->PlaySound(m_Sound, true) : SoundChannel();
    }
    else
    {
        channel = CreateStreamChannel();
    }
    if (channel)
        channel.SetMode(m_3D ? kSound3D : kSound2D);
    return channel;
}

SoundChannel AudioClip::CreateStreamChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    SoundSystem* system = manager->GetSystem();
    for (auto& [sound, channel] : m_StreamInstances)
    {
        m_Sound = sound;
        if (!channel)
        {
            if (system)
                system->PlaySound(kSoundChannelFree, sound, true, &channel);
            return channel;
        }
        bool isPlaying = false, isPaused = false;
        channel.IsPlaying(&isPlaying);
        if (channel.GetPaused(&isPaused) == kSoundOK)
        {
            if (!isPlaying && !isPaused)
                return channel;
            continue;
        }
        // The play ended: the handle is played again.
        if (system)
            system->PlaySound(kSoundChannelReuse, sound, true, &channel);
        return channel;
    }
    // Every instance is busy: one more sound.
    Sound* sound = CreateKitSound(false);
    if (!sound)
        return SoundChannel();
    SoundChannel channel = manager->PlaySound(sound, true);
    if (!channel)
    {
        // Kept nowhere else, it would leak.
        sound->Release();
        return channel;
    }
    m_Sound = sound;
    m_StreamInstances.emplace_back(sound, channel);
    return channel;
}

float AudioClip::GetLength() const
{
    uint32_t milliseconds = 0;
    if (!m_Sound || m_Sound->GetLength(&milliseconds, kSoundTimeUnitMs) != kSoundOK)
        return 0.0F;
    return static_cast<float>(milliseconds) / 1000.0F;
}
