/*
 * Owns the kit's state: settings made before Init, the output, the mixer with its voice slots,
 * channel groups and decoded sounds. Set-up calls fill fields that OpenOutput turns into a
 * SoundOutputFormat. Init resets the mixer and opens the output, whose pull then calls PullMix to
 * mix under the system lock. CreateSound decodes a sound whole. PlaySound picks a slot and returns
 * a handle of index and generation. Update steps file and memory outputs and watches the device
 * list. Close stops the output before freeing voices and groups.
 */
#include "Platform/SoundKit/SoundSystem.h"

#include <algorithm>
#include <fstream>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/DeviceSoundOutput.h"
#include "Platform/SoundKit/NullSoundOutput.h"
#include "Platform/SoundKit/RecordingSoundOutput.h"
#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundChannel.h"
#include "Platform/SoundKit/SoundDecoder.h"
#include "Platform/SoundKit/SoundMixer.h"
#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Platform/SoundKit/SoundRecording.h"
#include "Platform/SoundKit/WavFileSoundOutput.h"

// A recursive mutex lets a method that holds the lock call others that take it. It also lets code
// between LockDSP and UnlockDSP call back into the system on the same thread.
typedef std::lock_guard<std::recursive_mutex> SystemLock;

namespace
{
// The device list is asked again after this many updates (about once a second).
const int kUpdatesPerDeviceCheck = 30;
const int kMaxChannels = 4095;

// Maps a driver's native channel count to a speaker mode. Counts with no listed layout, such as 3
// or 7, report raw.
int SpeakerModeOfChannels(int channels)
{
    switch (channels)
    {
    case 1:
        return kSoundSpeakerModeMono;
    case 2:
        return kSoundSpeakerModeStereo;
    case 4:
        return kSoundSpeakerModeQuad;
    case 5:
        return kSoundSpeakerModeSurround;
    case 6:
        return kSoundSpeakerMode5Point1;
    case 8:
        return kSoundSpeakerMode7Point1;
    default:
        return kSoundSpeakerModeRaw;
    }
}

int ChannelsOfSpeakerMode(int speakerMode)
{
    // Channels opened per speaker mode. Raw maps to 0, which makes GetOutputChannelCount ask the
    // driver. Matrix stereo opens 2. Modes out of range also give 2.
    static const int kChannels[kSoundSpeakerModeCount] = {0, 1, 2, 4, 5, 6, 8, 2};
    return speakerMode >= 0 && speakerMode < kSoundSpeakerModeCount ? kChannels[speakerMode] : 2;
}

// The bytes of a file region; length 0 reads to the end.
SoundResult ReadFileRegion(const char* path, uint32_t offset, uint32_t length, std::vector<unsigned char>& bytes)
{
    // Opened at the end so that tellg gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return kSoundErrFileNotFound;
    std::streamoff size = file.tellg();
    // Length 0 reads from offset to the end. Otherwise offset 100 and length 50 read bytes
    // 100..149, and the region is bad if the file is shorter than 150 bytes.
    std::streamoff end = length == 0 ? size : static_cast<std::streamoff>(offset) + length;
    if (static_cast<std::streamoff>(offset) > size || end > size)
        return kSoundErrFileBad;
    bytes.resize(static_cast<size_t>(end - offset));
    file.seekg(offset);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return kSoundErrFileBad;
    return kSoundOK;
}
} // namespace

// The mixer and master group exist from construction, so calls that reach them work before Init.
SoundSystem::SoundSystem() : m_Mixer(new SoundMixer()), m_MasterGroup(new ChannelGroup(this, "master")) {}

SoundSystem::~SoundSystem()
{
    // Close stops the output's pulls before the members they use are destroyed.
    Close();
}

SoundResult SoundSystem::Create(SoundSystem** system)
{
    if (!system)
        return kSoundErrInvalidParam;
    *system = new SoundSystem();
    return kSoundOK;
}

SoundResult SoundSystem::Release()
{
    // Deletes the system together with the sounds and groups it holds. Their pointers and all
    // channel handles become unusable.
    delete this;
    return kSoundOK;
}

// ---- Set-up ----

SoundResult SoundSystem::SetOutput(int outputType)
{
    SystemLock lock(m_Lock);
    if (m_IsInitialized)
        return kSoundErrInitialized;
    if (outputType < kSoundOutputAutoDetect || outputType > kSoundOutputRecording)
        return kSoundErrInvalidParam;
    // Changing the type drops an output made earlier by GetNumDrivers, so the next query or Init
    // makes one of the new type. The driver goes back to 0 because driver numbers belong to an
    // output.
    if (outputType != m_OutputType)
        m_Output.reset();
    m_OutputType = outputType;
    m_Driver = 0;
    return kSoundOK;
}

SoundResult SoundSystem::GetOutput(int* outputType) const
{
    *outputType = m_OutputType;
    return kSoundOK;
}

// Auto-detect reads the process default at the moment the output is made, so the choice made
// before this call is the one used.
std::unique_ptr<SoundOutput> SoundSystem::MakeOutput() const
{
    SoundOutputChoice choice = GetDefaultSoundOutput();
    int type = m_OutputType == kSoundOutputAutoDetect ? choice.outputType : m_OutputType;
    switch (type)
    {
    case kSoundOutputDevice:
        return std::make_unique<DeviceSoundOutput>();
    case kSoundOutputWavFile:
        return std::make_unique<WavFileSoundOutput>(choice.wavPath, choice.framesPerUpdate);
    case kSoundOutputRecording:
        // A recording output without a given recording gets a new one, which only the output then
        // holds.
        if (!choice.recording)
            choice.recording = std::make_shared<SoundRecording>();
        return std::make_unique<RecordingSoundOutput>(choice.recording, choice.framesPerUpdate);
    default:
        return std::make_unique<NullSoundOutput>();
    }
}

SoundResult SoundSystem::GetNumDrivers(int* count)
{
    if (!count)
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    // The output is made lazily, so drivers can be counted and queried before Init.
    if (!m_Output)
        m_Output = MakeOutput();
    *count = m_Output->GetDriverCount();
    return kSoundOK;
}

SoundResult SoundSystem::GetDriver(int* driver) const
{
    *driver = m_Driver;
    return kSoundOK;
}

// The driver is checked against the current output's count. Before Init it is only stored. After
// Init the output is closed and reopened on the new driver.
SoundResult SoundSystem::SetDriver(int driver)
{
    int count = 0;
    GetNumDrivers(&count);
    if (driver < 0 || driver >= count)
        return kSoundErrOutputDriver;
    m_Driver = driver;
    if (!m_IsInitialized)
        return kSoundOK;
    CloseOutput();
    return OpenOutput();
}

SoundResult SoundSystem::GetDriverCaps(int driver, uint32_t* caps, int* speakerMode)
{
    int count = 0;
    GetNumDrivers(&count);
    int channels = 0;
    SoundResult result =
        driver >= 0 && driver < count ? m_Output->GetDriverChannels(driver, &channels) : kSoundErrOutputDriver;
    if (result != kSoundOK)
        return result;
    // No capability bits are reported. The speaker mode comes from the driver's channel count.
    if (caps)
        *caps = 0;
    if (speakerMode)
        *speakerMode = SpeakerModeOfChannels(channels);
    return kSoundOK;
}

SoundResult SoundSystem::SetSpeakerMode(int speakerMode)
{
    SystemLock lock(m_Lock);
    if (m_IsInitialized)
        return kSoundErrInitialized;
    if (speakerMode < 0 || speakerMode >= kSoundSpeakerModeCount)
        return kSoundErrInvalidParam;
    m_SpeakerMode = speakerMode;
    return kSoundOK;
}

SoundResult SoundSystem::GetSpeakerMode(int* speakerMode) const
{
    *speakerMode = m_SpeakerMode;
    return kSoundOK;
}

SoundResult SoundSystem::SetSoftwareFormat(int sampleRate)
{
    SystemLock lock(m_Lock);
    if (m_IsInitialized)
        return kSoundErrInitialized;
    if (sampleRate < 8000 || sampleRate > 192000)
        return kSoundErrInvalidParam;
    m_SampleRate = sampleRate;
    return kSoundOK;
}

SoundResult SoundSystem::GetSoftwareFormat(int* sampleRate, int* speakerMode) const
{
    SystemLock lock(m_Lock);
    if (sampleRate)
        *sampleRate = m_SampleRate;
    if (speakerMode)
        *speakerMode = m_SpeakerMode;
    return kSoundOK;
}

SoundResult SoundSystem::SetDSPBufferSize(uint32_t length, int count)
{
    SystemLock lock(m_Lock);
    if (m_IsInitialized)
        return kSoundErrInitialized;
    if (length < 64 || length > 16384 || count < 2 || count > 16)
        return kSoundErrInvalidParam;
    m_BufferLength = length;
    m_BufferCount = count;
    return kSoundOK;
}

SoundResult SoundSystem::GetDSPBufferSize(uint32_t* length, int* count) const
{
    SystemLock lock(m_Lock);
    if (length)
        *length = m_BufferLength;
    if (count)
        *count = m_BufferCount;
    return kSoundOK;
}

int SoundSystem::GetOutputChannelCount() const
{
    // The speaker mode decides the channel count. For raw the driver is asked, with 2 if that
    // fails. The result is clamped to 1..8.
    int channels = ChannelsOfSpeakerMode(m_SpeakerMode);
    if (channels == 0 && m_Output->GetDriverChannels(m_Driver, &channels) != kSoundOK)
        channels = 2;
    return std::clamp(channels, 1, 8);
}

SoundResult SoundSystem::OpenOutput()
{
    SoundOutputFormat format;
    {
        SystemLock lock(m_Lock);
        if (!m_Output)
            m_Output = MakeOutput();
        format.sampleRate = m_SampleRate;
        format.channels = GetOutputChannelCount();
        format.bufferFrames = static_cast<int>(m_BufferLength);
        format.bufferCount = m_BufferCount;
    }
    int channels = format.channels;
    // The pull carries the channel count fixed here, so PullMix always fills the layout the output
    // was opened with.
    auto pull = [this, channels](float* out, int frames) { PullMix(out, frames, channels); };
    SoundResult result = m_Output->Open(m_Driver, format, pull);
    // A sound card that cannot be opened is no reason to run without a system: an automatically chosen
    // output falls back to no sound.
    if (result != kSoundOK && m_OutputType == kSoundOutputAutoDetect &&
        dynamic_cast<DeviceSoundOutput*>(m_Output.get()) != nullptr)
    {
        m_Output = std::make_unique<NullSoundOutput>();
        m_Driver = 0;
        result = m_Output->Open(m_Driver, format, pull);
    }
    // The output may have changed format.sampleRate to its device's rate. Keeping it makes the
    // mixer resample to the rate actually played.
    if (result == kSoundOK)
    {
        SystemLock lock(m_Lock);
        m_SampleRate = format.sampleRate;
    }
    return result;
}

void SoundSystem::CloseOutput()
{
    // Not under the lock: closing waits for a running pull, which takes the lock.
    if (m_Output)
        m_Output->Close();
}

// The mixer is reset twice. The first reset comes before opening, so early pulls find valid slots;
// the second comes after, with the rate the output settled on. m_IsInitialized is set before
// opening so pulls mix instead of writing silence, and it is cleared again on failure. The unnamed
// flags argument is ignored.
SoundResult SoundSystem::Init(int maxChannels, uint32_t, const SoundSessionSettings* session)
{
    {
        SystemLock lock(m_Lock);
        if (m_IsInitialized)
            return kSoundErrInitialized;
        if (maxChannels < 1 || maxChannels > kMaxChannels)
            return kSoundErrInvalidParam;
        m_Session = session ? *session : SoundSessionSettings();
        // The mixer is ready before the output starts pulling.
        m_Mixer->Reset(maxChannels, m_SampleRate);
        m_IsInitialized = true;
    }
    SoundResult result = OpenOutput();
    SystemLock lock(m_Lock);
    if (result != kSoundOK)
    {
        m_IsInitialized = false;
        return result;
    }
    m_Mixer->Reset(maxChannels, m_SampleRate);
    // -1 marks the driver count as unknown. The first Update then records a count without
    // reporting a change.
    m_KnownDriverCount = -1;
    return kSoundOK;
}

SoundResult SoundSystem::GetSessionSettings(SoundSessionSettings* session) const
{
    SystemLock lock(m_Lock);
    *session = m_Session;
    return kSoundOK;
}

// Does nothing before Init or when called a second time. The flag is cleared first, so pulls still
// running write silence. Then every voice is freed and the created groups are destroyed. Sounds
// stay until released.
SoundResult SoundSystem::Close()
{
    {
        SystemLock lock(m_Lock);
        if (!m_IsInitialized)
            return kSoundOK;
        m_IsInitialized = false;
    }
    CloseOutput();
    SystemLock lock(m_Lock);
    for (SoundVoice& voice : m_Mixer->GetVoices())
        SoundMixer::FreeVoice(voice);
    m_Groups.clear();
    return kSoundOK;
}

SoundResult SoundSystem::SetStreamBufferSize(uint32_t size, int timeUnit)
{
    if (size == 0 ||
        (timeUnit != kSoundTimeUnitMs && timeUnit != kSoundTimeUnitPcm && timeUnit != kSoundTimeUnitRawBytes))
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    // Streams are decoded whole at creation, so the size is only kept.
    m_StreamBufferSize = size;
    m_StreamBufferUnit = timeUnit;
    return kSoundOK;
}

SoundResult SoundSystem::GetStreamBufferSize(uint32_t* size, int* timeUnit) const
{
    SystemLock lock(m_Lock);
    *size = m_StreamBufferSize;
    *timeUnit = m_StreamBufferUnit;
    return kSoundOK;
}

SoundResult SoundSystem::SetCallback(SoundSystemCallback callback)
{
    SystemLock lock(m_Lock);
    m_Callback = callback;
    return kSoundOK;
}

SoundResult SoundSystem::Set3DRolloffCallback(SoundRolloffCallback callback)
{
    SystemLock lock(m_Lock);
    m_Mixer->SetRolloffCallback(callback);
    return kSoundOK;
}

SoundResult SoundSystem::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // The negated comparisons also reject NaN. distanceFactor must be above zero because it scales
    // the speed of sound.
    if (!(dopplerScale >= 0.0F) || !(distanceFactor > 0.0F) || !(rolloffScale >= 0.0F))
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    m_Mixer->Set3DSettings(Sound3DSettings{dopplerScale, distanceFactor, rolloffScale});
    return kSoundOK;
}

SoundResult SoundSystem::Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const
{
    SystemLock lock(m_Lock);
    const Sound3DSettings& settings = m_Mixer->Get3DSettings();
    *dopplerScale = settings.dopplerScale;
    *distanceFactor = settings.distanceFactor;
    *rolloffScale = settings.rolloffScale;
    return kSoundOK;
}

SoundResult SoundSystem::Set3DListenerAttributes(int listener, const SoundVector* position, const SoundVector* velocity,
                                                 const SoundVector* forward, const SoundVector* up)
{
    // Only listener 0 exists.
    if (listener != 0)
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    // A null pointer leaves that attribute unchanged, so passing only a position keeps the
    // velocity and orientation.
    SoundListener attributes = m_Mixer->GetListener();
    if (position)
        attributes.position = *position;
    if (velocity)
        attributes.velocity = *velocity;
    if (forward)
        attributes.forward = *forward;
    if (up)
        attributes.up = *up;
    m_Mixer->SetListener(attributes);
    return kSoundOK;
}

SoundResult SoundSystem::Get3DListenerAttributes(int listener, SoundVector* position, SoundVector* velocity,
                                                 SoundVector* forward, SoundVector* up) const
{
    if (listener != 0)
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    const SoundListener& attributes = m_Mixer->GetListener();
    if (position)
        *position = attributes.position;
    if (velocity)
        *velocity = attributes.velocity;
    if (forward)
        *forward = attributes.forward;
    if (up)
        *up = attributes.up;
    return kSoundOK;
}

// ---- Groups ----

SoundResult SoundSystem::GetMasterChannelGroup(ChannelGroup** group)
{
    SystemLock lock(m_Lock);
    if (!m_IsInitialized)
        return kSoundErrUninitialized;
    *group = m_MasterGroup.get();
    return kSoundOK;
}

SoundResult SoundSystem::CreateChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    if (!m_IsInitialized)
        return kSoundErrUninitialized;
    // New groups sit under the master group. Each stays at its address, being held by unique_ptr,
    // until ReleaseGroup or Close.
    m_Groups.emplace_back(new ChannelGroup(this, name));
    m_Groups.back()->m_Parent = m_MasterGroup.get();
    *group = m_Groups.back().get();
    return kSoundOK;
}

void SoundSystem::ReleaseGroup(ChannelGroup* group)
{
    SystemLock lock(m_Lock);
    // The master group and unknown pointers are left alone. The released group's child groups and
    // voices move to the master group before it is destroyed, so no parent or voice keeps its
    // pointer.
    if (group == m_MasterGroup.get())
        return;
    auto found = std::find_if(m_Groups.begin(), m_Groups.end(),
                              [group](const std::unique_ptr<ChannelGroup>& held) { return held.get() == group; });
    if (found == m_Groups.end())
        return;
    for (const std::unique_ptr<ChannelGroup>& other : m_Groups)
        if (other->m_Parent == group)
            other->m_Parent = m_MasterGroup.get();
    for (SoundVoice& voice : m_Mixer->GetVoices())
        if (voice.group == group)
            voice.group = m_MasterGroup.get();
    m_Groups.erase(found);
}

// ---- Sounds and channels ----

SoundResult SoundSystem::CreateSound(const char* nameOrData, uint32_t mode, const SoundCreateInfo* info, Sound** sound)
{
    if (!sound || !nameOrData)
        return kSoundErrInvalidParam;
    *sound = nullptr;
    // Only the final insertion takes the lock, so decoding runs while the mixer plays.
    SoundCreateInfo settings = info ? *info : SoundCreateInfo();
    // Decoding happens outside the lock: a loading thread may create sounds while the mixer runs.
    std::vector<unsigned char> fileBytes;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(nameOrData);
    // For memory data, length is the block's size and must be nonzero. For a file, the bytes
    // actually read give the size.
    size_t size = settings.length;
    if ((mode & kSoundOpenMemory) == 0)
    {
        SoundResult read = ReadFileRegion(nameOrData, settings.fileOffset, settings.length, fileBytes);
        if (read != kSoundOK)
            return read;
        data = fileBytes.data();
        size = fileBytes.size();
    }
    else if (size == 0)
    {
        return kSoundErrInvalidParam;
    }
    SoundSamples samples;
    SoundResult result = DecodeSound(data, size, settings.suggestedSoundType, samples);
    if (result != kSoundOK)
        return result;
    // info's defaultFrequency when positive, otherwise the rate found in the decoded data.
    float frequency = static_cast<float>(settings.defaultFrequency > 0 ? settings.defaultFrequency : samples.rate);
    // A mode with neither loop bit gets kSoundLoopOff, so every sound's mode states whether it
    // loops.
    if ((mode & (kSoundLoopOff | kSoundLoopNormal)) == 0)
        mode |= kSoundLoopOff;
    // Decoded samples are stored as 16-bit PCM whatever the source format. The last argument is
    // the size of the encoded data.
    std::unique_ptr<Sound> made(
        new Sound(this, std::move(samples), mode, frequency, kSoundFormatPcm16, static_cast<uint32_t>(size)));
    SystemLock lock(m_Lock);
    m_Sounds.push_back(std::move(made));
    *sound = m_Sounds.back().get();
    return kSoundOK;
}

void SoundSystem::ReleaseSound(Sound* sound)
{
    SystemLock lock(m_Lock);
    // Voices playing the sound are freed first, so the mixer never reads a destroyed sound. Their
    // handles end.
    for (SoundVoice& voice : m_Mixer->GetVoices())
        if (voice.sound == sound)
            SoundMixer::FreeVoice(voice);
    auto found = std::find_if(m_Sounds.begin(), m_Sounds.end(),
                              [sound](const std::unique_ptr<Sound>& held) { return held.get() == sound; });
    if (found != m_Sounds.end())
        m_Sounds.erase(found);
}

// A channel number is used whether busy or not, and fails when out of range. Reuse takes the
// previous handle's slot if it is free or still holds that play; otherwise it acts like Free. Free
// takes the first free slot, else replaces a play as below.
SoundResult SoundSystem::FindVoiceForPlay(int channelIndex, const SoundChannel* previous, int* index)
{
    std::vector<SoundVoice>& voices = m_Mixer->GetVoices();
    int count = static_cast<int>(voices.size());
    if (channelIndex >= 0)
    {
        *index = channelIndex;
        return channelIndex < count ? kSoundOK : kSoundErrInvalidParam;
    }
    if (channelIndex == kSoundChannelReuse && previous && previous->m_System == this && previous->m_Index >= 0 &&
        previous->m_Index < count)
    {
        const SoundVoice& voice = voices[static_cast<size_t>(previous->m_Index)];
        if (voice.IsFree() || voice.generation == previous->m_Generation)
        {
            *index = previous->m_Index;
            return kSoundOK;
        }
    }
    else if (channelIndex != kSoundChannelFree && channelIndex != kSoundChannelReuse)
    {
        return kSoundErrInvalidParam;
    }
    auto free = std::find_if(voices.begin(), voices.end(), [](const SoundVoice& voice) { return voice.IsFree(); });
    if (free != voices.end())
    {
        *index = static_cast<int>(free - voices.begin());
        return kSoundOK;
    }
    // All taken: the least important play gives way, the oldest of equals; never one more important than a
    // new play (priority 128).
    auto victim =
        std::max_element(voices.begin(), voices.end(),
                         [](const SoundVoice& a, const SoundVoice& b)
                         { return a.priority != b.priority ? a.priority < b.priority : a.generation > b.generation; });
    // max_element picks the highest priority number, the oldest generation among equals. For
    // example, priorities 64, 200 and 200 with generations 5 and 9 pick the 200 of generation 5. A
    // victim numbered below 128 is kept, and the play fails.
    if (victim->priority < 128)
        return kSoundErrChannelAlloc;
    *index = static_cast<int>(victim - voices.begin());
    return kSoundOK;
}

SoundResult SoundSystem::PlaySound(int channelIndex, Sound* sound, bool paused, SoundChannel* channel)
{
    if (!sound || !channel)
        return kSoundErrInvalidParam;
    SystemLock lock(m_Lock);
    if (!m_IsInitialized)
        return kSoundErrUninitialized;
    int index = 0;
    SoundResult result = FindVoiceForPlay(channelIndex, channel, &index);
    if (result != kSoundOK)
        return result;
    // A stream has one read position: a new play takes it from the channel that had it.
    if (sound->IsStream())
        for (SoundVoice& voice : m_Mixer->GetVoices())
            if (voice.sound == sound)
                SoundMixer::FreeVoice(voice);
    // Each new play starts in the master group. The handle is made after StartVoice, so it carries
    // the new generation.
    m_Mixer->StartVoice(m_Mixer->GetVoices()[static_cast<size_t>(index)], sound, paused, m_MasterGroup.get());
    *channel = MakeHandle(index);
    return kSoundOK;
}

SoundResult SoundSystem::GetChannelsPlaying(int* count) const
{
    SystemLock lock(m_Lock);
    *count = m_Mixer->CountPlayingVoices();
    return kSoundOK;
}

SoundVoice* SoundSystem::FindVoice(const SoundChannel& channel)
{
    // Handles from another system never match a voice here.
    return channel.m_System == this ? m_Mixer->FindVoice(channel.m_Index, channel.m_Generation) : nullptr;
}

SoundChannel SoundSystem::MakeHandle(int index)
{
    return SoundChannel(this, index, m_Mixer->GetVoices()[static_cast<size_t>(index)].generation);
}

// ---- Running ----

void SoundSystem::PullMix(float* out, int frames, int channels)
{
    SystemLock lock(m_Lock);
    if (!m_IsInitialized)
    {
        // Pulls that arrive between Close clearing the flag and the output stopping get silence.
        std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0F);
        return;
    }
    m_Mixer->Mix(this, out, frames, channels);
}

SoundResult SoundSystem::Update()
{
    if (!m_IsInitialized)
        return kSoundErrUninitialized;
    // File and memory outputs mix their step here. The device list is asked only every
    // kUpdatesPerDeviceCheck updates.
    m_Output->Update();
    CheckDeviceList();
    return kSoundOK;
}

void SoundSystem::CheckDeviceList()
{
    // Runs every 30th update, or at once while the count is unknown. The first count is only
    // recorded; the callback fires only when a later count differs.
    if (++m_UpdatesSinceDeviceCheck < kUpdatesPerDeviceCheck && m_KnownDriverCount >= 0)
        return;
    m_UpdatesSinceDeviceCheck = 0;
    int count = m_Output->GetDriverCount();
    bool changed = m_KnownDriverCount >= 0 && count != m_KnownDriverCount;
    m_KnownDriverCount = count;
    if (changed && m_Callback)
        m_Callback(this, kSoundCallbackDeviceListChanged, nullptr, nullptr);
}

// Holds the system lock across several calls so their changes reach the mixer together between
// blocks. It must be released by UnlockDSP on the same thread, as the mutex requires.
SoundResult SoundSystem::LockDSP()
{
    m_Lock.lock();
    return kSoundOK;
}

SoundResult SoundSystem::UnlockDSP()
{
    m_Lock.unlock();
    return kSoundOK;
}

SoundResult SoundSystem::GetDSPClock(uint64_t* clock) const
{
    // The clock counts output frames mixed since the last mixer reset, which happens in Init.
    SystemLock lock(m_Lock);
    *clock = m_Mixer->GetClock();
    return kSoundOK;
}
