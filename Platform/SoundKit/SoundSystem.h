#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/SoundKit/SoundKitTypes.h"

class ChannelGroup;
class Sound;
class SoundChannel;
class SoundMixer;
class SoundOutput;
struct SoundVoice;

// The sound kit: a software mixer that pulls its channels through channel groups into one output (the sound
// card through SDL2, a WAV file, memory, or nothing), with a 64-bit mixer clock for sample-exact delayed
// starts and a rolloff callback for 3D gain. Set-up calls come before Init; the rest after it.
//
// Threads: the owner calls it from one thread (the main thread), except CreateSound, which any thread may call
// at the same time as everything else. The output mixes on its own thread under the system's lock; LockDSP
// holds that lock so that several calls take effect at one mixer clock.
class SoundSystem
{
public:
    static SoundResult Create(SoundSystem** system);
    // Closes the system and frees it with every sound, group and channel.
    SoundResult Release();

    // Set-up (before Init).
    SoundResult SetOutput(int outputType);
    SoundResult GetOutput(int* outputType) const;
    SoundResult GetNumDrivers(int* count);
    SoundResult GetDriver(int* driver) const;
    // Before Init it picks the driver to open; after it the output is opened again on that driver.
    SoundResult SetDriver(int driver);
    // caps: capability bits (none are defined yet, 0); speakerMode: the driver's own mode.
    SoundResult GetDriverCaps(int driver, uint32_t* caps, int* speakerMode);
    SoundResult SetSpeakerMode(int speakerMode);
    SoundResult GetSpeakerMode(int* speakerMode) const;
    // Output sample rate, 8000..192000 Hz (default 48000).
    SoundResult SetSoftwareFormat(int sampleRate);
    SoundResult GetSoftwareFormat(int* sampleRate, int* speakerMode) const;
    // Mixer buffer: length 64..16384 frames, 2..16 buffers.
    SoundResult SetDSPBufferSize(uint32_t length, int count);
    SoundResult GetDSPBufferSize(uint32_t* length, int* count) const;
    SoundResult Init(int maxChannels, uint32_t flags, const SoundSessionSettings* session);
    SoundResult GetSessionSettings(SoundSessionSettings* session) const;
    // Stops the output, ends every channel and frees every group but the master; sounds stay. Init may follow.
    SoundResult Close();

    SoundResult SetStreamBufferSize(uint32_t size, int timeUnit);
    SoundResult GetStreamBufferSize(uint32_t* size, int* timeUnit) const;
    SoundResult SetCallback(SoundSystemCallback callback);
    SoundResult Set3DRolloffCallback(SoundRolloffCallback callback);
    SoundResult Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    SoundResult Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;
    // Only listener 0 exists.
    SoundResult Set3DListenerAttributes(int listener, const SoundVector* position, const SoundVector* velocity,
                                        const SoundVector* forward, const SoundVector* up);
    SoundResult Get3DListenerAttributes(int listener, SoundVector* position, SoundVector* velocity,
                                        SoundVector* forward, SoundVector* up) const;

    SoundResult GetMasterChannelGroup(ChannelGroup** group);
    SoundResult CreateChannelGroup(const char* name, ChannelGroup** group);

    // nameOrData is a file path, or the data itself with kSoundOpenMemory (info->length bytes). The sound is
    // decoded whole here; unknown data answers kSoundErrFormat. Safe on any thread.
    SoundResult CreateSound(const char* nameOrData, uint32_t mode, const SoundCreateInfo* info, Sound** sound);
    // channelIndex: kSoundChannelFree, kSoundChannelReuse (with the handle in *channel), or a slot number.
    // A stream playing elsewhere moves to the new channel.
    SoundResult PlaySound(int channelIndex, Sound* sound, bool paused, SoundChannel* channel);
    SoundResult GetChannelsPlaying(int* count) const;

    // Once a frame: advances file and memory outputs by one step and calls the system callback when the
    // device list changed.
    SoundResult Update();
    SoundResult LockDSP();
    SoundResult UnlockDSP();
    // Output frames mixed since Init.
    SoundResult GetDSPClock(uint64_t* clock) const;

private:
    friend class ChannelGroup;
    friend class Sound;
    friend class SoundChannel;
    friend class SoundMixer;

    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    bool IsInitialized() const { return m_IsInitialized; }
    std::unique_ptr<SoundOutput> MakeOutput() const;
    SoundResult OpenOutput();
    void CloseOutput();
    // Mixes for the output; takes the lock.
    void PullMix(float* out, int frames, int channels);
    int GetOutputChannelCount() const;
    SoundResult FindVoiceForPlay(int channelIndex, const SoundChannel* previous, int* index);
    void ReleaseGroup(ChannelGroup* group);
    void ReleaseSound(Sound* sound);
    // Null when the handle's play has ended; called with the lock held.
    SoundVoice* FindVoice(const SoundChannel& channel);
    SoundChannel MakeHandle(int index);
    void CheckDeviceList();

    mutable std::recursive_mutex m_Lock;
    std::unique_ptr<SoundMixer> m_Mixer;
    std::unique_ptr<SoundOutput> m_Output;
    std::unique_ptr<ChannelGroup> m_MasterGroup;
    std::vector<std::unique_ptr<ChannelGroup>> m_Groups;
    std::vector<std::unique_ptr<Sound>> m_Sounds;

    bool m_IsInitialized = false;
    int m_OutputType = kSoundOutputAutoDetect;
    int m_Driver = 0;
    int m_SpeakerMode = kSoundSpeakerModeStereo;
    int m_SampleRate = 48000;
    uint32_t m_BufferLength = 1024;
    int m_BufferCount = 4;
    uint32_t m_StreamBufferSize = 16384;
    int m_StreamBufferUnit = kSoundTimeUnitRawBytes;
    SoundSessionSettings m_Session;
    SoundSystemCallback m_Callback = nullptr;
    int m_KnownDriverCount = -1;
    int m_UpdatesSinceDeviceCheck = 0;
};
