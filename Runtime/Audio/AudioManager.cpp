// Owns the sound kit's system for the global audio manager. DidLoad starts it through
// InitializeAudioSystem and SetupOutputDevice, and ReinitializeAudioSystem closes and rebuilds it,
// releasing every clip's sound before the restart and reloading it afterwards. Sources and
// listeners sit in intrusive lists whose heads the manager holds. ScheduleSource parks a source in
// the scheduled list, Update starts those sources at one mixer clock and moves them to the playing
// list, and SetPauseState moves playing sources to the paused list and back. Every failed kit call
// leaves its text and code under m_ErrorLock, because CreateSound also runs on the loading thread.
#define OXBEL_LOG_FILE "Runtime/Audio/AudioManager"
#include "Runtime/Audio/AudioManager.h"

#include <vector>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(AudioManager)

// Defined with the classes they serve.
int AudioSystemCallback(SoundSystem* system, int kind, void* data1, void* data2);
// Installed as the kit's 3D rolloff callback in InitializeAudioSystem. It decodes a channel's user
// data to find the source that owns the channel.
float AudioSourceRolloffCallback(SoundChannel channel, float distance);

namespace
{
const char* const kInitializeFailed = "FMOD failed to initialize ... ";
// The channel count handed to the kit's Init at the end of SetupOutputDevice.
const int kKitChannelCount = 100;
// The number of mixer buffers, passed only together with a stored phone buffer length.
const int kDSPBufferCount = 4;
// What the kit takes as a mixer buffer length; other stored values keep the kit's default.
const int kMinDSPBufferSize = 64;
const int kMaxDSPBufferSize = 16384;

// Calls action with the owner of every node of list, taking the next node first: the action may move the node.
template <class Owner, class Action> void ForEachInList(ListNode& list, Action action)
{
    // The list is circular with the head as its sentinel, so the walk ends when it comes back to
    // the head, and an empty list runs no action.
    for (ListNode* node = list.GetNext(); node != &list;)
    {
        ListNode* next = node->GetNext();
        action(*static_cast<Owner*>(node->GetData()));
        node = next;
    }
}

// Takes a snapshot of every loaded object of class T, cast by the class ID it was searched for.
// Because the vector is filled before any caller releases or reloads, those calls cannot disturb
// the walk.
template <class T> std::vector<T*> FindAllOfClass()
{
    std::vector<Object*> objects;
    FindObjectsOfType(T::GetClassIDStatic(), &objects);
    std::vector<T*> result;
    for (Object* object : objects)
        result.push_back(static_cast<T*>(object));
    return result;
}
} // namespace

SoundVector ToSoundVector(const Vector3f& v)
{
    return SoundVector{v.x, v.y, v.z};
}

AudioManager::AudioManager(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode) {}

// Closing comes before releasing. CloseAudioSystem stops every source and frees the groups and
// clip sounds through the still-live system, and only after that is the system itself released.
AudioManager::~AudioManager()
{
    CloseAudioSystem();
    if (m_System)
        m_System->Release();
    m_System = nullptr;
    // Empties the four list heads before the manager goes away; sources and listeners may still
    // hold nodes that are linked into them.
    ListNode::ClearList(m_ScheduledSources);
    ListNode::ClearList(m_Listeners);
    ListNode::ClearList(m_PausedSources);
    ListNode::ClearList(m_PlayingSources);
}

// The name strings, spaces included, are the keys of the stored values, so they must match the
// data being read.
template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.TransferWithTypeString(m_DefaultSpeakerMode, "Default Speaker Mode", "SInt32");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_PhoneDSPBufferSize, "Phone DSP Buffer Size");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

// ---- Kit set-up ----

void AudioManager::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // The system is created only on the first load. If creation failed, m_System is null and the
    // method returns without applying the volume or the 3D settings.
    if (!m_System)
    {
        InitializeAudioSystem();
        // A freshly created system starts unpaused.
        m_PauseState = 0;
        if (!m_System)
            return;
    }
    // The configuration changed since the last complete set-up, or the last one stopped after lowering the
    // speaker mode to the driver's.
    if (m_ActiveSpeakerMode != m_DefaultSpeakerMode)
        ReinitializeAudioSystem();
    // Every load reapplies the stored volume to the master group, and the Doppler factor and
    // rolloff scale to the kit, with a distance factor of 1.
    m_CurrentVolume = m_Volume;
    ChannelGroup* master = nullptr;
    if (m_System->GetMasterChannelGroup(&master) == kSoundOK && master)
        master->SetVolume(m_CurrentVolume);
    m_System->Set3DSettings(m_DopplerFactor, 1.0F, m_RolloffScale);
}

bool AudioManager::CheckSetup(int result, const char* prefix, int line, int mode)
{
    // Returns true on kit success. Any other result is kept as the last error and reported as the
    // prefix followed by the kit's text, using the given log mode.
    if (result == kSoundOK)
        return true;
    RecordFailure(result);
    ReportLogMessageString(std::string(prefix) + SoundErrorString(result), 0, OXBEL_LOG_FILE, line, mode);
    return false;
}

bool AudioManager::InitializeAudioSystem()
{
    // After CloseAudioSystem the system object still exists, so a restart skips Create and runs
    // the output set-up and Init on it again. A failed Create leaves m_System null, which later
    // calls test.
    if (!m_System && !CheckSetup(SoundSystem::Create(&m_System), kInitializeFailed, 114))
    {
        m_System = nullptr;
        return false;
    }
    // SetupOutputDevice ends with the kit's Init, and every step below works on the initialized
    // system.
    if (!SetupOutputDevice())
        return false;
    if (!CheckSetup(m_System->SetStreamBufferSize(64000, kSoundTimeUnitRawBytes), kInitializeFailed, 147) ||
        !CheckSetup(m_System->SetCallback(&AudioSystemCallback), "FMOD failed to setup system callbacks ... ", 158) ||
        !CheckSetup(m_System->Set3DRolloffCallback(&AudioSourceRolloffCallback),
                    "FMOD failed to setup channel callbacks ... ", 172))
        return false;
    const char* const kGroupsFailed = "FMOD failed to setup channel groups ... ";
    // The master group belongs to the kit; the other three are created here. CloseAudioSystem
    // releases all four pointers and sets them to null.
    if (!CheckSetup(m_System->GetMasterChannelGroup(&m_MasterGroup), kGroupsFailed, 183) ||
        !CheckSetup(m_System->CreateChannelGroup(nullptr, &m_DirectGroup), kGroupsFailed, 193) ||
        !CheckSetup(m_System->CreateChannelGroup(nullptr, &m_WetParentGroup), kGroupsFailed, 203) ||
        !CheckSetup(m_System->CreateChannelGroup(nullptr, &m_DryParentGroup), kGroupsFailed, 213))
        return false;
    // The dry and wet parents hang under master, so the master volume set in DidLoad scales every
    // source group that SetupGroups attaches beneath them.
    m_MasterGroup->AddGroup(m_DryParentGroup);
    m_MasterGroup->AddGroup(m_WetParentGroup);
    m_DirectGroup->SetVolume(1.0F);
    // The configured mode is recorded only after a complete set-up. If a step failed after
    // SetupOutputDevice had lowered the mode, DidLoad still sees a difference and restarts.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

bool AudioManager::SetupOutputDevice()
{
    int driverCount = 0;
    m_System->GetNumDrivers(&driverCount);
    // With no output driver the kit is switched to its no-sound output, and the set-up continues
    // on that output.
    if (driverCount == 0 &&
        !CheckSetup(m_System->SetOutput(kSoundOutputNoSound), "FMOD failed to initialize nosound device... ", 328))
        return false;
    int driver = 0;
    m_System->GetDriver(&driver);
    // The capabilities and speaker mode are read from the kit's current driver.
    if (!CheckSetup(m_System->GetDriverCaps(driver, &m_DriverCaps, &m_DriverSpeakerMode),
                    "FMOD failed to get driver capabilities ... ", 345))
        return false;

    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    // A configured mode above the driver's is lowered to the driver's, unless it is the
    // matrix-stereo mode. For example, driver mode 2 and configured mode 4 give the kit 2, while
    // configured mode 1 gives it 1.
    if (m_DriverSpeakerMode < m_DefaultSpeakerMode && m_DefaultSpeakerMode != kSoundSpeakerModeMatrixStereo)
        m_ActiveSpeakerMode = m_DriverSpeakerMode;
    // A refused speaker mode only warns: the kit keeps the one it had.
    CheckSetup(m_System->SetSpeakerMode(m_ActiveSpeakerMode), "FMOD failed to set speaker mode ... ", 364,
               kLogModeScriptWarning);

    PlayerSettings* settings = GetPlayerSettingsPtr();
    // With the music-override player setting on, the session uses category 2 and does not mix with
    // other audio. Without it, or with no player settings, it uses category 1 and mixes.
    bool silencesOthers = settings && settings->GetOverrideIPodMusic();
    SoundSessionSettings session;
    session.category = silencesOthers ? 2 : 1;
    session.forcesSpeaker = 0;
    session.mixesWithOthers = silencesOthers ? 0 : 1;

    // Zero keeps the kit's default buffer. For example, 32 is out of range and only warns, while
    // 1024 is passed on with four buffers; a kit failure at that point stops the set-up.
    if (m_PhoneDSPBufferSize != 0)
    {
        // The stored length reaches the kit only when it is one the kit can take.
        if (m_PhoneDSPBufferSize < kMinDSPBufferSize || m_PhoneDSPBufferSize > kMaxDSPBufferSize)
            WarningString(Format("Phone DSP Buffer Size %d must be between %d and %d samples; the mixer's default "
                                 "buffer is used",
                                 m_PhoneDSPBufferSize, kMinDSPBufferSize, kMaxDSPBufferSize));
        else if (!CheckSetup(m_System->SetDSPBufferSize(static_cast<uint32_t>(m_PhoneDSPBufferSize), kDSPBufferCount),
                             "FMOD failed to set DSP Buffer size ... ", 386))
            return false;
    }
    // The Init result is the method's result; the speaker-mode warning above never affects it.
    return CheckSetup(m_System->Init(kKitChannelCount, 0, &session), kInitializeFailed, 427);
}

void AudioManager::ReinitializeAudioSystem()
{
    // CloseAudioSystem released every clip's sound, so each one is reloaded against the restarted
    // system. The reload runs whether or not the restart succeeded.
    CloseAudioSystem();
    InitializeAudioSystem();
    for (AudioClip* clip : FindAllOfClass<AudioClip>())
        clip->ReloadSound();
}

void AudioManager::CloseAudioSystem()
{
    // There is nothing to close before the first successful Create.
    if (!m_System)
        return;
    // Sources go first. Cleanup stops their channels and releases their own groups, which sit
    // under the parent groups released next.
    for (AudioSource* source : FindAllOfClass<AudioSource>())
        source->Cleanup();
    for (ChannelGroup** group : {&m_DirectGroup, &m_DryParentGroup, &m_WetParentGroup, &m_MasterGroup})
    {
        if (*group)
            (*group)->Release();
        *group = nullptr;
    }
    // Clip sounds are released only after every source has stopped, and then the kit closes.
    // m_System stays allocated for a later restart or for the destructor's Release.
    for (AudioClip* clip : FindAllOfClass<AudioClip>())
        clip->ReleaseSound();
    m_System->Close();
}

// ---- Frame ----

void AudioManager::Update()
{
    if (!m_System)
        return;
    // Sources started here join the playing list, so they get their update in this same frame.
    StartScheduledSources();
    // Listeners update before sources, because UpdateChannel3D measures each source's distance
    // from the current listener's last recorded position.
    ForEachInList<AudioListener>(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    ForEachInList<AudioSource>(m_PlayingSources, [](AudioSource& source) { source.Update(); });
    // The kit's own frame work comes last, after all 3D attributes are set; the device-list
    // callback runs inside it.
    m_System->Update();
}

void AudioManager::StartScheduledSources()
{
    // Under the kit's lock the mixer cannot run between the starts: they all refer to one clock.
    m_System->LockDSP();
    // For example, clock 48000 and a source delay of 4800 output samples start the source at mixer
    // clock 52800, while a zero delay starts it at once.
    uint64_t clock = 0;
    m_System->GetDSPClock(&clock);
    ForEachInList<AudioSource>(m_ScheduledSources,
                               [this, clock](AudioSource& source)
                               {
                                   source.StartScheduledChannel(clock);
                                   // Each source's list node moves to the playing list; its
                                   // schedule node stays linked until the list is cleared below.
                                   ListNode::InsertBefore(m_PlayingSources, source.GetListNode());
                               });
    m_System->UnlockDSP();
    // Only the schedule nodes are cleared, and only after the lock is released.
    ListNode::ClearList(m_ScheduledSources);
}

void AudioManager::FixedUpdate()
{
    if (!m_System)
        return;
    // Listeners and sources whose velocity mode is the fixed step move their channels here; the
    // others skip this call.
    ForEachInList<AudioListener>(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachInList<AudioSource>(m_PlayingSources, [](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::SetPauseState(int state)
{
    // The state is stored even for 1, which leaves every source playing.
    m_PauseState = state;
    if (state == 1)
        return;
    if (state == 2)
    {
        // Only sources that report playing are paused and moved to the paused list. IsPlaying
        // counts a scheduled source as playing, so scheduled sources are paused too.
        ForEachInList<AudioSource>(m_PlayingSources,
                                   [this](AudioSource& source)
                                   {
                                       if (!source.IsPlaying())
                                           return;
                                       source.Pause();
                                       ListNode::InsertBefore(m_PausedSources, source.GetListNode());
                                   });
        return;
    }
    // Any state other than 1 or 2 resumes sound: Play finds each paused channel and puts its
    // source back in the playing list. For example, 0, then 2, then 0 resumes exactly the sources
    // that the 2 paused.
    ForEachInList<AudioSource>(m_PausedSources, [](AudioSource& source) { source.Play(0); });
}

// ---- Lists ----

void AudioManager::ScheduleSource(AudioSource& source, uint64_t delay)
{
    // While scheduled, a source is out of the playing and paused lists; StartScheduledSources puts
    // it back in the playing list at the next Update.
    ListNode::RemoveFromList(source.GetListNode());
    source.SetScheduledDelay(delay);
    ListNode::InsertBefore(m_ScheduledSources, source.GetScheduleNode());
}

void AudioManager::AddPlayingSource(AudioSource& source)
{
    ListNode::InsertBefore(m_PlayingSources, source.GetListNode());
}

void AudioManager::RemoveSource(AudioSource& source)
{
    // Both nodes are detached, so the source leaves whichever list it is in.
    ListNode::RemoveFromList(source.GetScheduleNode());
    ListNode::RemoveFromList(source.GetListNode());
}

void AudioManager::AddListener(AudioListener& listener)
{
    // Appending at the tail makes this listener the current one.
    ListNode::InsertBefore(m_Listeners, listener.GetListNode());
}

void AudioManager::RemoveListener(AudioListener& listener)
{
    ListNode::RemoveFromList(listener.GetListNode());
}

AudioListener* AudioManager::GetCurrentListener() const
{
    // The tail of the list is the listener added last. For example, enabling A and then B makes B
    // current, and disabling B makes A current again.
    return m_Listeners.IsEmptyList() ? nullptr : static_cast<AudioListener*>(m_Listeners.GetPrev()->GetData());
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (!m_System)
        return;
    SoundVector kitPosition = ToSoundVector(position), kitVelocity = ToSoundVector(velocity);
    SoundVector kitForward = ToSoundVector(forward), kitUp = ToSoundVector(up);
    // The kit takes forward before up, which is the reverse of this method's parameter order.
    m_System->Set3DListenerAttributes(0, &kitPosition, &kitVelocity, &kitForward, &kitUp);
}

int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    // Walks from the object's transform up through its parents. A rigid body on any of them
    // selects the fixed step, as for a child of a rigid-body vehicle.
    for (Transform* transform = FindComponentOfClass<Transform>(gameObject); transform;
         transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner && FindComponentOfClass(*owner, kClassIDRigidbody))
            return kVelocityInFixedStep;
    }
    return kVelocityEveryFrame;
}

// ---- Sounds and channels ----

void AudioManager::RecordFailure(int result)
{
    // Both the loading thread's CreateSound and the main thread write these fields.
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_LastErrorString = SoundErrorString(result);
    m_LastErrorCode = result;
}

std::string AudioManager::GetLastErrorString() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    // Returns a copy, so the text stays valid after the lock is dropped.
    return m_LastErrorString;
}

int AudioManager::GetLastErrorCode() const
{
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_LastErrorCode;
}

Sound* AudioManager::CreateSound(const char* nameOrData, SoundCreateInfo info, uint32_t mode, bool useHardware)
{
    if (!m_System)
        return nullptr;
    // info is a copy, so these edits never reach the caller.
    if (mode & kSoundCreateStream)
    {
        // Streamed MPEG audio goes to the platform's own decoder, which is told whether it may decode in software.
        if (info.suggestedSoundType == kSoundTypeMpeg)
            info.suggestedSoundType = kSoundTypeAudioQueue;
        info.allowsSoftwareDecoding = useHardware ? 0 : 1;
    }
    Sound* sound = nullptr;
    int result = m_System->CreateSound(nameOrData, mode, &info, &sound);
    // A format error is retried once as MPEG; a second failure is recorded like any other.
    if (result == kSoundErrFormat)
    {
        info.suggestedSoundType = kSoundTypeMpeg;
        result = m_System->CreateSound(nameOrData, mode, &info, &sound);
    }
    if (result != kSoundOK)
    {
        RecordFailure(result);
        return nullptr;
    }
    // Every sound starts with looping off; each source turns looping on per channel in SetLoop.
    sound->SetMode(kSoundLoopOff);
    return sound;
}

SoundChannel AudioManager::PlaySound(Sound* sound, bool paused)
{
    SoundChannel channel;
    if (!m_System)
        return channel;
    // The kit picks a free channel. On failure the caller gets an empty channel, which it can
    // test.
    int result = m_System->PlaySound(kSoundChannelFree, sound, paused, &channel);
    if (result != kSoundOK)
    {
        RecordFailure(result);
        return SoundChannel();
    }
    return channel;
}
