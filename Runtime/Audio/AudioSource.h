#pragma once
#include <cstdint>
#include <vector>

#include "Platform/SoundKit/SoundChannel.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/ListNode.h"

class AudioClip;
class ChannelGroup;

// Plays audio clips at its game object's place: one main channel started by Play (at the audio manager's next
// update, optionally a number of output samples later) and any number of one-shots, all routed through the
// source's own channel groups, moved in 3D every frame or fixed step, attenuated by the source's rolloff.
// Owned by its game object; main thread, except the rolloff gain, which the mixer asks for on its thread.
class AudioSource : public AudioBehaviour
{
    OXBEL_DECLARE_CLASS(AudioSource, AudioBehaviour)
    DECLARE_OBJECT_SERIALIZE(AudioSource)
public:
    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    // One PlayOneShot: owned by the source's one-shot list until its play ends or the source stops. Its
    // channel's user data is the record's address with bit 0 set.
    struct OneShot
    {
        SoundChannel channel;
        PPtr<AudioClip> clip;
        float volumeScale = 1.0F;
        AudioSource* source = nullptr;
    };

    // What the rolloff gain depends on: the mixer's own copy, handed over under the kit's lock, so that the
    // mixer thread never reads what the main thread writes, and evaluates the curve with a cache of its own.
    struct RolloffSettings
    {
        float minDistance = 1.0F;
        float maxDistance = 500.0F;
        int mode = kRolloffLogarithmic;
        float scale = 1.0F;
        AnimationCurve curve;
        AnimationCurve::Cache cache;

        // The gain at distance; beyond the ranges the logarithmic and linear gains go above 1 or below 0.
        float ComputeGain(float distance);
    };

    AudioSource(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AudioSource() override;

    void DidLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Operation 1 (objects kept across a level load) leaves the sound playing; any other stops it.
    void Deactivate(int operation) override;
    void Update() override;
    void FixedUpdate() override;
    // Enabled on an active game object: plays on awake. Disabled: stops.
    void AddToManager() override;
    void RemoveFromManager() override;

    // delay: output samples after the audio manager's next update.
    void Play(uint64_t delay);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop();
    // The manager's suspension: the main channel and the one-shots pause, to be resumed by Play.
    void Pause();
    // True from Play on until the main channel ends; a source with only one-shots is not playing.
    bool IsPlaying() const;
    // The manager closes the kit: channels and groups go; the next play makes them anew.
    void Cleanup();

    AudioClip* GetClip() const;
    void SetClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode);
    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }
    // After a change of the rolloff mode, distances or curve made directly on them.
    void HandRolloffToMixer();

    SoundChannel GetChannel() const { return m_Channel; }
    const std::vector<OneShot*>& GetOneShots() const { return m_OneShots; }
    ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    // For the audio manager's lists.
    ListNode& GetListNode() { return m_ListNode; }
    ListNode& GetScheduleNode() { return m_ScheduleNode; }
    void SetScheduledDelay(uint64_t delay) { m_ScheduledDelay = delay; }
    uint64_t GetScheduledDelay() const { return m_ScheduledDelay; }
    // Unpauses the scheduled main channel, delayed to clock + the scheduled delay when that is not 0.
    void StartScheduledChannel(uint64_t clock);

    // The gain the mixer applies to a channel of this source at distance (the rolloff callback).
    float ComputeRolloffGain(float distance) { return m_MixerRolloff.ComputeGain(distance); }

private:
    void InitializeSettings();
    void ApplyChannelProperties();
    void ApplyConeSettings();
    void ApplyPriority(int priority);
    void ApplyDopplerLevel(float level);
    void ApplyMinDistance(float distance);
    void ApplyMaxDistance(float distance);
    void ApplyPan(float pan);
    void ApplyMute(bool mute);
    void ApplyBypassEffects(bool bypass);
    void SetupGroups(SoundChannel channel);
    void ReleaseGroups();
    void UpdateChannels();
    bool UpdateChannel3D(SoundChannel channel, const Vector3f& position, const Vector3f& velocity);
    void DecideVelocityUpdateMode();
    Vector3f GetWorldPosition() const;
    // The rigid body's velocity on the source's own game object, else the change of position per second.
    Vector3f ComputeVelocity(const Vector3f& position) const;
    static void PlayOnAwakeCallback(Object* target, void* userData);

    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    int m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan2D;
    float m_Pitch;
    float m_Volume;
    int m_RolloffMode;
    bool m_Loop;
    bool m_Mute;
    bool m_BypassEffects;
    std::vector<OneShot*> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    SoundChannel m_Channel;
    ListNode m_ListNode;
    ListNode m_ScheduleNode;
    uint64_t m_ScheduledDelay = 0;
    ChannelGroup* m_DryGroup = nullptr;
    ChannelGroup* m_WetGroup = nullptr;
    bool m_PlayOnAwake;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition;
    bool m_Paused = true;
    RolloffSettings m_MixerRolloff;
};

// The kit's 3D rolloff callback: the gain of the source (or one-shot) whose channel it is; 0 for a channel
// without one. Runs on the mixer's thread with the kit's lock held.
float AudioSourceRolloffCallback(SoundChannel channel, float distance);
