// Plays an AudioClip as a 3D or 2D sound through the kit. A source has one main channel, started
// through the audio manager's schedule so that all sources started in a frame share one mixer
// clock, plus any number of one-shot channels that start at once. Each channel is routed into the
// source's own dry or wet channel group, which hangs under the manager's parent groups. Every
// frame, or every fixed step below a rigid body, the source pushes position, velocity, cone
// orientation, pan level and spread to its channels. Setting changes go to the main channel first
// and are read back, then copied to the one-shots, and the rolloff settings go to a mixer-side
// copy under the kit's lock.
#define OXBEL_LOG_FILE "Runtime/Audio/AudioSource"
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cstdint>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(AudioSource)

namespace
{
// When set, the low bit of a channel's user data marks a OneShot record rather than the source.
// Records allocated with new are pointer-aligned, so their own low bit is always clear.
const uintptr_t kOneShotTag = 1;

// A curve of one key gives that key's value; otherwise its value at the distance held inside its keys.
float EvaluateByDistance(AnimationCurve& curve, float distance)
{
    // A one-key curve is a constant whatever the distance. For example, keys (0,1) and (10,0)
    // evaluated at distance 25 are read at 10, giving 0.
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    return curve.Evaluate(curve.ClampToRange(distance));
}

void ReportGroupFailure(int result, int line)
{
    if (result != kSoundOK)
        ReportLogMessage(SoundErrorString(result), 0, OXBEL_LOG_FILE, line, kLogModeError);
}
} // namespace

float AudioSourceRolloffCallback(SoundChannel channel, float distance)
{
    // Runs for every 3D channel the kit attenuates, main or one-shot. A channel without user data
    // gets gain 0.
    void* data = nullptr;
    if (channel.GetUserData(&data) != kSoundOK || !data)
        return 0.0F;
    uintptr_t bits = reinterpret_cast<uintptr_t>(data);
    // A tagged pointer is masked back to its OneShot, whose source field leads to the source.
    // Untagged data is the source itself, as Play stores it.
    AudioSource* source = (bits & kOneShotTag) != 0
                              ? reinterpret_cast<AudioSource::OneShot*>(bits & ~kOneShotTag)->source
                              : static_cast<AudioSource*>(data);
    return source->ComputeRolloffGain(distance);
}

float AudioSource::RolloffSettings::ComputeGain(float distance)
{
    switch (mode)
    {
    case kRolloffLogarithmic:
    {
        // For example, min 1 and distance 5 give 0.2 at scale 1. Scale 2 stretches the part beyond
        // min to 1 + 2 × 4 = 9, giving about 0.111. Inside min, at distance 0.5, the gain is 2 and
        // is not capped; the floor only keeps a zero distance from dividing by zero.
        float scaled = distance;
        if (minDistance < distance && scale != 1.0F)
            scaled = minDistance + scale * (distance - minDistance);
        return minDistance / std::max(scaled, 0.000001F);
    }
    case kRolloffLinear:
    {
        // For example, min 1, max 11 and distance 6 give 5 / 10 = 0.5. When max does not exceed
        // min, the gain is 1.
        float range = maxDistance - minDistance;
        return range > 0.0F ? (maxDistance - distance) / range : 1.0F;
    }
    case kRolloffCustom:
        // The cache belongs to this copy, and HandRolloffToMixer invalidates it whenever the curve
        // is replaced.
        return curve.Evaluate(curve.ClampToRange(distance), cache);
    default:
        // Unknown modes leave the gain at 1.
        return 1.0F;
    }
}

AudioSource::AudioSource(BaseAllocator* allocator, ObjectCreationMode mode)
    : AudioBehaviour(allocator, mode), m_ListNode(this), m_ScheduleNode(this)
{
    InitializeSettings();
    // The spread curve starts as constant 0, since InitializeSettings leaves it alone; Reset sets
    // it the same way.
    m_SpreadCustomCurve.SetSingleKey(0.0F);
}

AudioSource::~AudioSource()
{
    // Stop already detaches the source through the manager. The explicit removals below also cover
    // the case where there is no manager.
    Stop();
    ReleaseGroups();
    ListNode::RemoveFromList(m_ScheduleNode);
    ListNode::RemoveFromList(m_ListNode);
}

// The initial values of the stored settings, shared by construction and Reset.
void AudioSource::InitializeSettings()
{
    m_ConeInsideAngle = 360.0F;
    m_ConeOutsideAngle = 360.0F;
    m_ConeOutsideVolume = 1.0F;
    m_Priority = 128;
    m_DopplerLevel = 1.0F;
    m_MinDistance = 1.0F;
    m_MaxDistance = 500.0F;
    m_Pan2D = 0.0F;
    m_Pitch = 1.0F;
    m_Volume = 1.0F;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = false;
    m_Mute = false;
    m_BypassEffects = false;
    m_PlayOnAwake = true;
    m_PanLevelCustomCurve.SetSingleKey(1.0F);
}

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    // This is version 2 of the stored layout. The Align calls after runs of bools pad to the next
    // field boundary, and the order and names must match what is stored.
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioClip, "m_audioClip", kNoRemapMask);
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 2048);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.TransferWithTypeString(m_RolloffMode, "rolloffMode", "SInt32");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

// ---- Life cycle ----

void AudioSource::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Pushes the stored settings to the channels, which also hands the rolloff copy to the mixer.
    ApplyChannelProperties();
    // For a load that creates, activates or runs on the main thread, the last position is taken
    // now, so the first velocity is not measured from a stale point.
    if (IsActive() && (mode & (kDidLoadFromMainThread | kDidLoadCreated | kDidLoadActivated)) != 0)
        m_LastPosition = GetWorldPosition();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    // For example, volume 1.4 becomes 1, pitch -5 becomes -3, and a max distance of 2 with a min
    // of 10 becomes 10.
    m_Volume = std::clamp(m_Volume, 0.0F, 1.0F);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0F, 3.0F);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0F, 5.0F);
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    // Pan and spread curves with no keys become constant 1, and a single key is clamped to 0..1.
    // Curves of two or more keys are left as stored.
    for (AnimationCurve* curve : {&m_PanLevelCustomCurve, &m_SpreadCustomCurve})
    {
        if (curve->GetKeyCount() == 0)
            curve->SetSingleKey(1.0F);
        else if (curve->GetKeyCount() == 1)
            curve->SetSingleKey(std::clamp(curve->GetKey(0).value, 0.0F, 1.0F));
    }
}

void AudioSource::Reset()
{
    Super::Reset();
    InitializeSettings();
    m_SpreadCustomCurve.SetSingleKey(0.0F);
}

void AudioSource::Deactivate(int operation)
{
    // Operation 1 returns before the base class sees it; any other operation deactivates the
    // source and stops all its channels.
    if (operation == 1)
        return;
    Super::Deactivate(operation);
    Stop();
}

void AudioSource::AddToManager()
{
    if (!m_PlayOnAwake)
        return;
    // Play-on-awake is deferred through the delayed-call manager to a dynamic or startup frame.
    // Without that manager, nothing plays automatically.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CallDelayed(&AudioSource::PlayOnAwakeCallback, this, -10.0F, nullptr, 0.0F, nullptr,
                           DelayedCallManager::kRunDynamicFrame | DelayedCallManager::kRunStartupFrame);
}

void AudioSource::PlayOnAwakeCallback(Object* target, void*)
{
    AudioSource& source = *static_cast<AudioSource*>(target);
    // The state may have changed since the call was queued, so sources that are already playing,
    // inactive or opted out are skipped.
    if (source.IsPlaying() || !source.IsActive() || !source.m_PlayOnAwake)
        return;
    source.Play(0);
}

void AudioSource::RemoveFromManager()
{
    Stop();
}

void AudioSource::Cleanup()
{
    // The manager calls this before it releases its own groups. Stop already releases the source's
    // groups, so the second call finds the pointers null.
    Stop();
    ReleaseGroups();
}

// ---- Playing ----

AudioClip* AudioSource::GetClip() const
{
    return m_AudioClip.Get();
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Clips are compared by instance ID, with 0 for null, so setting the same clip keeps the
    // channel playing. A different clip stops and drops the main channel, while the one-shots go
    // on.
    if ((clip ? clip->GetInstanceID() : 0) == m_AudioClip.GetInstanceID())
        return;
    if (m_Channel)
        m_Channel.Stop();
    m_Channel = SoundChannel();
    m_AudioClip = clip;
}

void AudioSource::Play(uint64_t delay)
{
    // One-shots paused by Pause resume first, even when there is no clip to play.
    for (OneShot* shot : m_OneShots)
        shot->channel.SetPaused(false);
    AudioClip* clip = m_AudioClip.Get();
    AudioManager* manager = GetAudioManagerPtr();
    if (!clip || !manager)
        return;
    // Paused by the manager, or scheduled and not started yet: it goes on where it is.
    bool isPaused = false;
    if (m_Channel && m_Channel.GetPaused(&isPaused) == kSoundOK && isPaused)
    {
        // Settings are reapplied before resuming, and the source rejoins the playing list
        // directly, so the delay argument is ignored on this path.
        ApplyChannelProperties();
        m_Channel.SetPaused(false);
        manager->AddPlayingSource(*this);
        return;
    }
    // Restarting a playing source stops it first, and Stop also ends and frees every one-shot.
    if (m_Channel)
        Stop();
    m_Channel = clip->CreateChannel();
    m_Channel.SetUserData(this);
    SetupGroups(m_Channel);
    // If the clip gives no channel, Play ends here before any scheduling.
    if (!m_Channel)
        return;
    ApplyChannelProperties();
    Vector3f position = GetWorldPosition();
    // The first 3D update measures velocity from the last position; this position is recorded only
    // when that update succeeds.
    if (UpdateChannel3D(m_Channel, position, ComputeVelocity(position)))
        m_LastPosition = position;
    m_Channel.SetPosition(0, kSoundTimeUnitPcm);
    // The channel waits in the scheduled list until the manager's next Update. Clearing m_Paused
    // makes StartScheduledChannel unpause it then.
    manager->ScheduleSource(*this, delay);
    m_Paused = false;
}

void AudioSource::StartScheduledChannel(uint64_t clock)
{
    // For example, a delay of 0 unpauses at once, while a delay of 4800 with clock 48000 sets the
    // channel to start at clock 52800.
    if (m_ScheduledDelay != 0)
        m_Channel.SetDelay(kSoundDelayClockStart, clock + m_ScheduledDelay);
    // A Pause between Play and the start leaves m_Paused set, so the channel stays paused.
    m_Channel.SetPaused(m_Paused);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    // Each one-shot has its own record, and the tagged record address is the channel's user data.
    // UpdateChannels or Stop deletes the record.
    OneShot* shot = new OneShot();
    shot->channel = clip.CreateChannel();
    SetupGroups(shot->channel);
    shot->channel.SetUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | kOneShotTag));
    shot->clip = &clip;
    shot->volumeScale = volumeScale;
    shot->source = this;
    // A clip that yields no channel has its record discarded at once.
    if (!shot->channel)
    {
        delete shot;
        return;
    }
    // Only the position is set here; velocity arrives with the next channel update.
    SoundVector position = ToSoundVector(GetWorldPosition());
    shot->channel.Set3DAttributes(&position, nullptr);
    // The shot is pushed before ApplyChannelProperties so it receives the source's settings, with
    // its volume scaled by volumeScale.
    m_OneShots.push_back(shot);
    ApplyChannelProperties();
    // A one-shot starts at once, without scheduling.
    shot->channel.SetPaused(false);
    // Joining the playing list lets frame updates reach the shot even when the main channel is
    // idle.
    manager->AddPlayingSource(*this);
}

void AudioSource::Stop()
{
    if (m_Channel)
        m_Channel.Stop();
    m_Channel = SoundChannel();
    // Stopping under the kit's lock guarantees that the mixer no longer sees a record once it is freed.
    for (OneShot* shot : m_OneShots)
    {
        shot->channel.Stop();
        delete shot;
    }
    m_OneShots.clear();
    // The groups are released and the source leaves both manager lists, so a later Play creates
    // fresh groups.
    ReleaseGroups();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

void AudioSource::Pause()
{
    // The flag is set even without a main channel; the next scheduled start and IsPlaying both
    // read it.
    m_Paused = true;
    m_Channel.SetPaused(true);
    for (OneShot* shot : m_OneShots)
        shot->channel.SetPaused(true);
}

bool AudioSource::IsPlaying() const
{
    if (!m_Channel)
        return false;
    bool isPlaying = false, isPaused = false;
    m_Channel.IsPlaying(&isPlaying);
    // A channel that no longer answers GetPaused counts as stopped.
    if (m_Channel.GetPaused(&isPaused) != kSoundOK)
        return false;
    // Scheduled counts as playing.
    if (!m_Paused)
        return true;
    return isPlaying && !isPaused;
}

// ---- Groups ----

void AudioSource::SetupGroups(SoundChannel channel)
{
    AudioManager* manager = GetAudioManagerPtr();
    SoundSystem* system = manager ? manager->GetSystem() : nullptr;
    // Groups need the manager's system; without it, the channel keeps its current group.
    if (!system)
        return;
    // Each group is created once per source and reused until ReleaseGroups. The dry group hangs
    // under the manager's dry parent and the wet group under the wet parent.
    if (!m_DryGroup)
    {
        int result = system->CreateChannelGroup("Dry Group", &m_DryGroup);
        if (result == kSoundOK && manager->GetDryParentGroup())
            result = manager->GetDryParentGroup()->AddGroup(m_DryGroup);
        ReportGroupFailure(result, 207);
    }
    if (!m_WetGroup)
    {
        int result = system->CreateChannelGroup("Wet Group", &m_WetGroup);
        ReportGroupFailure(result, 212);
        if (result == kSoundOK && manager->GetWetParentGroup())
            ReportGroupFailure(manager->GetWetParentGroup()->AddGroup(m_WetGroup), 214);
    }
    // BypassEffects picks the dry group and otherwise the wet one; ApplyBypassEffects reroutes
    // existing channels through here.
    if (channel)
        channel.SetChannelGroup(m_BypassEffects ? m_DryGroup : m_WetGroup);
}

void AudioSource::ReleaseGroups()
{
    for (ChannelGroup** group : {&m_WetGroup, &m_DryGroup})
    {
        // The pointers are cleared so that the next SetupGroups creates fresh groups.
        if (*group)
            (*group)->Release();
        *group = nullptr;
    }
}

// ---- Frame updates ----

void AudioSource::DecideVelocityUpdateMode()
{
    GameObject* gameObject = GetGameObjectPtr();
    // The mode is decided once, on the first update that has a game object; a rigid body added
    // later does not change it.
    if (m_VelocityUpdateMode == AudioManager::kVelocityUndecided && gameObject)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*gameObject);
}

void AudioSource::Update()
{
    DecideVelocityUpdateMode();
    // Exactly one of Update and FixedUpdate moves the channels: every frame normally, or each
    // fixed step below a rigid body.
    if (m_VelocityUpdateMode == AudioManager::kVelocityEveryFrame)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    DecideVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityInFixedStep)
        UpdateChannels();
}

Vector3f AudioSource::GetWorldPosition() const
{
    Transform* transform = FindTransform();
    return transform ? transform->GetPosition() : Vector3f();
}

Vector3f AudioSource::ComputeVelocity(const Vector3f& position) const
{
    GameObject* gameObject = GetGameObjectPtr();
    // A rigid body's own velocity takes precedence over the position difference.
    if (Rigidbody* body = gameObject ? FindComponentOfClass<Rigidbody>(*gameObject) : nullptr)
        return body->GetVelocity();
    // Per second of the running phase: the fixed step inside it, the frame outside.
    TimeManager* time = GetTimeManagerPtr();
    // For example, moving 0.5 units during a fixed step of 0.02 s gives 0.5 × 50 = 25 units per
    // second. Without a time manager, the raw displacement is used.
    return (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 1.0F);
}

void AudioSource::UpdateChannels()
{
    // Every channel of one pass gets the same velocity: the last position changes after the last channel.
    Vector3f position = GetWorldPosition();
    Vector3f velocity = ComputeVelocity(position);
    bool updated = false;
    // One-shots that have finished, or whose update fails, are stopped, freed and erased; i
    // advances only past the ones that are kept.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        OneShot* shot = m_OneShots[i];
        bool isPlaying = true;
        shot->channel.IsPlaying(&isPlaying);
        if (isPlaying && UpdateChannel3D(shot->channel, position, velocity))
        {
            updated = true;
            ++i;
            continue;
        }
        shot->channel.Stop();
        delete shot;
        m_OneShots.erase(m_OneShots.begin() + static_cast<std::ptrdiff_t>(i));
    }
    bool isPaused = false;
    if (m_Channel)
    {
        // An invalid handle means the kit has dropped the main channel, so it is cleared. A paused
        // channel keeps its old 3D attributes.
        if (m_Channel.GetPaused(&isPaused) == kSoundErrInvalidHandle)
            m_Channel = SoundChannel();
        else if (!isPaused)
            updated = UpdateChannel3D(m_Channel, position, velocity) || updated;
    }
    // The position is recorded only if some channel took it, so velocity is always measured from
    // the last applied position.
    if (updated)
        m_LastPosition = position;
}

bool AudioSource::UpdateChannel3D(SoundChannel channel, const Vector3f& position, const Vector3f& velocity)
{
    bool isPlaying = false;
    Transform* transform = FindTransform();
    // Returns false for an empty or invalid channel, or for a source without a transform; true
    // means the attributes were sent.
    if (!channel || channel.IsPlaying(&isPlaying) == kSoundErrInvalidHandle || !transform)
        return false;
    // The cone is oriented by the Euler angles of the rotation, normalized, not by the forward direction.
    SoundVector orientation = ToSoundVector(NormalizeSafe(QuaternionToEuler(transform->GetRotation())));
    channel.Set3DConeOrientation(&orientation);
    SoundVector kitPosition = ToSoundVector(position), kitVelocity = ToSoundVector(velocity);
    channel.Set3DAttributes(&kitPosition, &kitVelocity);
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager ? manager->GetCurrentListener() : nullptr;
    if (listener)
    {
        // The distance is measured to the current listener's last recorded position, not its live
        // one.
        float distance = Magnitude(position - listener->GetLastPosition());
        channel.Set3DPanLevel(EvaluateByDistance(m_PanLevelCustomCurve, distance));
        if (m_AudioClip.Get())
            channel.Set3DSpread(360.0F * EvaluateByDistance(m_SpreadCustomCurve, distance));
    }
    return true;
}

// ---- Settings ----

void AudioSource::HandRolloffToMixer()
{
    AudioManager* manager = GetAudioManagerPtr();
    SoundSystem* system = manager ? manager->GetSystem() : nullptr;
    // The mixer copy of the rolloff settings is written under the kit's DSP lock, so the mixer
    // never sees it half-updated; without a system it is written unlocked.
    if (system)
        system->LockDSP();
    m_MixerRolloff.minDistance = m_MinDistance;
    m_MixerRolloff.maxDistance = m_MaxDistance;
    m_MixerRolloff.mode = m_RolloffMode;
    m_MixerRolloff.scale = manager ? manager->GetRolloffScale() : 1.0F;
    // The curve is copied only when its keys or modes differ. The evaluation cache is then
    // invalidated so it no longer reflects the old curve.
    if (!m_MixerRolloff.curve.HasSameKeysAndModes(m_RolloffCustomCurve))
    {
        m_MixerRolloff.curve = m_RolloffCustomCurve;
        m_MixerRolloff.cache.Invalidate();
    }
    if (system)
        system->UnlockDSP();
}

void AudioSource::ApplyChannelProperties()
{
    // Each setting goes to the main channel and then to the one-shots. The channel mode follows
    // the clip's 3D flag, and the rolloff copy goes to the mixer last.
    ApplyConeSettings();
    ApplyPriority(m_Priority);
    ApplyDopplerLevel(m_DopplerLevel);
    ApplyMinDistance(m_MinDistance);
    ApplyMaxDistance(m_MaxDistance);
    ApplyPan(m_Pan2D);
    SetPitch(m_Pitch);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    ApplyMute(m_Mute);
    ApplyBypassEffects(m_BypassEffects);
    AudioClip* clip = m_AudioClip.Get();
    if (clip && m_Channel)
        m_Channel.SetMode(clip->Is3D() ? kSound3D : kSound2D);
    HandRolloffToMixer();
}

// Each applier sets the main channel and reads the kit's value back; without a main channel (or when the
// read-back finds the channel ended) it keeps the value in range itself. One-shots get the kept value.
void AudioSource::ApplyConeSettings()
{
    if (m_Channel.Set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume) == kSoundOK)
        m_Channel.Get3DConeSettings(&m_ConeInsideAngle, &m_ConeOutsideAngle, &m_ConeOutsideVolume);
    for (OneShot* shot : m_OneShots)
        shot->channel.Set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
}

void AudioSource::ApplyPriority(int priority)
{
    m_Channel.SetPriority(priority);
    if (m_Channel.GetPriority(&m_Priority) != kSoundOK)
        m_Priority = std::clamp(priority, 0, 255);
    for (OneShot* shot : m_OneShots)
        shot->channel.SetPriority(m_Priority);
}

void AudioSource::ApplyDopplerLevel(float level)
{
    m_Channel.Set3DDopplerLevel(level);
    if (m_Channel.Get3DDopplerLevel(&m_DopplerLevel) != kSoundOK)
        m_DopplerLevel = std::clamp(level, 0.0F, 5.0F);
    for (OneShot* shot : m_OneShots)
        shot->channel.Set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::ApplyMinDistance(float distance)
{
    // Negative distances become 0, and the kit's read-back may adjust both distances.
    distance = std::max(distance, 0.0F);
    m_Channel.Set3DMinMaxDistance(distance, m_MaxDistance);
    if (m_Channel.Get3DMinMaxDistance(&m_MinDistance, &m_MaxDistance) != kSoundOK)
        m_MinDistance = distance;
    for (OneShot* shot : m_OneShots)
        shot->channel.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::ApplyMaxDistance(float distance)
{
    // For example, with a min of 5, a max of 3 is raised to 5.
    distance = std::max(distance, m_MinDistance);
    m_Channel.Set3DMinMaxDistance(m_MinDistance, distance);
    if (m_Channel.Get3DMinMaxDistance(&m_MinDistance, &m_MaxDistance) != kSoundOK)
        m_MaxDistance = distance;
    for (OneShot* shot : m_OneShots)
        shot->channel.Set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::ApplyPan(float pan)
{
    m_Channel.SetPan(pan);
    if (m_Channel.GetPan(&m_Pan2D) != kSoundOK)
        m_Pan2D = std::clamp(pan, -1.0F, 1.0F);
    for (OneShot* shot : m_OneShots)
        shot->channel.SetPan(m_Pan2D);
}

void AudioSource::ApplyMute(bool mute)
{
    m_Channel.SetMute(mute);
    if (m_Channel.GetMute(&m_Mute) != kSoundOK)
        m_Mute = mute;
    for (OneShot* shot : m_OneShots)
        shot->channel.SetMute(m_Mute);
}

void AudioSource::ApplyBypassEffects(bool bypass)
{
    // Reroutes the main channel and every one-shot between the dry and wet groups.
    m_BypassEffects = bypass;
    if (m_Channel)
        SetupGroups(m_Channel);
    for (OneShot* shot : m_OneShots)
        SetupGroups(shot->channel);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    m_Channel.SetMode(loop ? kSoundLoopNormal : kSoundLoopOff);
    // One-shots never loop, whatever the source's setting.
    for (OneShot* shot : m_OneShots)
        shot->channel.SetMode(kSoundLoopOff);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0F, 1.0F);
    m_Channel.SetVolume(m_Volume);
    // For example, a volume of 0.8 and a shot scale of 0.5 give the shot 0.4.
    for (OneShot* shot : m_OneShots)
        shot->channel.SetVolume(m_Volume * shot->volumeScale);
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    AudioClip* clip = m_AudioClip.Get();
    // Pitch scales each clip's own frequency, so 1.5 × 44100 gives 66150. The value is not clamped
    // here; CheckConsistency does that.
    if (clip && m_Channel)
        m_Channel.SetFrequency(pitch * static_cast<float>(clip->GetFrequency()));
    for (OneShot* shot : m_OneShots)
        if (AudioClip* shotClip = shot->clip.Get())
            shot->channel.SetFrequency(m_Pitch * static_cast<float>(shotClip->GetFrequency()));
}

void AudioSource::SetMinDistance(float distance)
{
    ApplyMinDistance(distance);
    // Distance and mode changes also refresh the mixer's rolloff copy, so the next attenuation
    // uses them.
    HandRolloffToMixer();
}

void AudioSource::SetMaxDistance(float distance)
{
    ApplyMaxDistance(distance);
    HandRolloffToMixer();
}

void AudioSource::SetRolloffMode(int mode)
{
    m_RolloffMode = mode;
    HandRolloffToMixer();
}
