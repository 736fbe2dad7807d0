#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "Platform/SoundKit/SoundChannel.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class AudioListener;
class AudioSource;
class ChannelGroup;
class GameObject;
class Sound;
class SoundSystem;
struct Vector3f;
struct SoundCreateInfo;

// Owns the program's one sound-kit system and the channel groups every sound plays under, starts the sources
// scheduled in a frame at one mixer clock, and gives listeners and sources their frame and fixed-step
// updates. Global manager in slot 3, loaded from "mainData". Main thread, except CreateSound, which the
// loading thread calls for the clips it reads.
// A position or velocity as the sound kit takes it.
SoundVector ToSoundVector(const Vector3f& v);

class AudioManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(AudioManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(AudioManager)
public:
    // Velocity update modes of listeners and sources.
    enum
    {
        kVelocityUndecided = 0,
        kVelocityInFixedStep = 1,
        kVelocityEveryFrame = 2,
    };

    AudioManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AudioManager() override;

    // Starts the kit on the first load; restarts it when the configured speaker mode changed since.
    void DidLoad(int mode) override;

    // The player loop's three calls. Virtual so that tests of the loop can stand in for the audio system.
    // Once a frame after LateUpdate: starts the scheduled sources at one mixer clock, updates listeners and
    // sources, lets the kit do its frame work.
    virtual void Update();
    // Once per fixed step, before the scripts' FixedUpdate.
    virtual void FixedUpdate();
    // 0 running, 1 paused (sound goes on), 2 suspended by the system: the playing sources pause, and the
    // return to 0 plays exactly those again.
    virtual void SetPauseState(int state);
    int GetPauseState() const { return m_PauseState; }

    // Source lists (delay in output samples).
    void ScheduleSource(AudioSource& source, uint64_t delay);
    void AddPlayingSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    // Listener list: the current listener is the one enabled last; null when none is.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    AudioListener* GetCurrentListener() const;
    // Kit listener 0; dropped while there is no kit system.
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                               const Vector3f& forward);
    // kVelocityInFixedStep when the game object or one above it has a rigid body, else kVelocityEveryFrame.
    static int GetVelocityUpdateMode(GameObject& gameObject);

    // The kit's sound and channel creation for clips and sources: null (and the kit's error kept as the last
    // error, without a report) on failure or while there is no kit system. CreateSound is safe on any thread.
    Sound* CreateSound(const char* nameOrData, SoundCreateInfo info, uint32_t mode, bool useHardware);
    SoundChannel PlaySound(Sound* sound, bool paused);
    // The kit's text and result code of the last failed kit call.
    std::string GetLastErrorString() const;
    int GetLastErrorCode() const;

    SoundSystem* GetSystem() const { return m_System; }
    ChannelGroup* GetWetParentGroup() const { return m_WetParentGroup; }
    ChannelGroup* GetDryParentGroup() const { return m_DryParentGroup; }
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale) { m_RolloffScale = scale; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int speakerMode) { m_DefaultSpeakerMode = speakerMode; }
    void SetPhoneDSPBufferSize(int frames) { m_PhoneDSPBufferSize = frames; }
    void SetVolume(float volume) { m_Volume = volume; }

private:
    bool InitializeAudioSystem();
    bool SetupOutputDevice();
    void ReinitializeAudioSystem();
    void CloseAudioSystem();
    // Keeps the kit's text for result and reports prefix + text at line with mode; false for a failure.
    bool CheckSetup(int result, const char* prefix, int line, int mode = 1);
    void RecordFailure(int result);
    void StartScheduledSources();

    float m_Volume = 1.0F;
    float m_CurrentVolume = 1.0F;
    float m_SpeedOfSound = 347.0F;
    float m_DopplerFactor = 1.0F;
    int m_PauseState = 0;
    ListHead m_PlayingSources;
    ListHead m_PausedSources;
    ListHead m_Listeners;
    ListHead m_ScheduledSources;
    SoundSystem* m_System = nullptr;
    ChannelGroup* m_MasterGroup = nullptr;
    ChannelGroup* m_WetParentGroup = nullptr;
    ChannelGroup* m_DryParentGroup = nullptr;
    ChannelGroup* m_DirectGroup = nullptr;
    int m_DefaultSpeakerMode = 2;
    int m_ActiveSpeakerMode = 2;
    uint32_t m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    float m_RolloffScale = 1.0F;
    int m_PhoneDSPBufferSize = 0;
    // Written by the loading thread's sound creation as well as by the main thread.
    mutable std::mutex m_ErrorLock;
    std::string m_LastErrorString;
    int m_LastErrorCode = 0;
};
