#pragma once
#include <cstdint>

#include "Platform/SoundKit/SoundKitTypes.h"

class ChannelGroup;
class Sound;

// Handle of one playing sound: a channel slot of the system and the generation of the play. A value, copied
// freely; once the play has ended (stopped, finished, or its slot taken by another sound) every call answers
// kSoundErrInvalidHandle and changes nothing. A default-made handle is null and answers the same.
// Main thread, except GetUserData, which the rolloff callback calls on the mixer's thread.
class SoundChannel
{
public:
    SoundChannel() = default;

    bool IsNull() const { return m_System == nullptr; }
    explicit operator bool() const { return m_System != nullptr; }
    friend bool operator==(const SoundChannel& a, const SoundChannel& b)
    {
        return a.m_System == b.m_System && a.m_Index == b.m_Index && a.m_Generation == b.m_Generation;
    }
    int GetIndex() const { return m_Index; }

    SoundResult Stop();
    SoundResult SetPaused(bool paused);
    SoundResult GetPaused(bool* paused) const;
    // True from PlaySound until the play ends, paused or not, delayed or not.
    SoundResult IsPlaying(bool* playing) const;

    SoundResult SetVolume(float volume); // 0..1
    SoundResult GetVolume(float* volume) const;
    // Playback rate in Hz; negative plays backwards.
    SoundResult SetFrequency(float frequency);
    SoundResult GetFrequency(float* frequency) const;
    SoundResult SetPan(float pan); // -1 left .. 1 right, for the 2D part of the sound
    SoundResult GetPan(float* pan) const;
    SoundResult SetMute(bool mute);
    SoundResult GetMute(bool* mute) const;
    SoundResult SetPriority(int priority); // 0 most important .. 256 least
    SoundResult GetPriority(int* priority) const;
    // Loop bits (kSoundLoopOff, kSoundLoopNormal) and kSound2D or kSound3D; bits not given keep their value.
    SoundResult SetMode(uint32_t mode);
    SoundResult GetMode(uint32_t* mode) const;
    SoundResult SetUserData(void* data);
    SoundResult GetUserData(void** data) const;
    SoundResult SetChannelGroup(ChannelGroup* group);
    SoundResult GetChannelGroup(ChannelGroup** group) const;
    SoundResult GetCurrentSound(Sound** sound) const;

    // Play position in kSoundTimeUnitPcm frames or kSoundTimeUnitMs.
    SoundResult SetPosition(uint32_t position, int timeUnit);
    SoundResult GetPosition(uint32_t* position, int timeUnit) const;
    // kSoundDelayClockStart: the channel stays silent until the mixer clock reaches clock (output frames).
    SoundResult SetDelay(int delayType, uint64_t clock);
    SoundResult GetDelay(int delayType, uint64_t* clock) const;

    // 3D: world position and velocity (units per second).
    SoundResult Set3DAttributes(const SoundVector* position, const SoundVector* velocity);
    SoundResult Get3DAttributes(SoundVector* position, SoundVector* velocity) const;
    SoundResult Set3DMinMaxDistance(float minDistance, float maxDistance);
    SoundResult Get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
    // Angles in degrees (0..360); the outside volume applies beyond the outside angle.
    SoundResult Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    SoundResult Get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume) const;
    SoundResult Set3DConeOrientation(const SoundVector* orientation);
    SoundResult Set3DDopplerLevel(float level); // 0..5
    SoundResult Get3DDopplerLevel(float* level) const;
    // 0: the 2D pan alone, 1: the direction to the listener alone.
    SoundResult Set3DPanLevel(float level);
    SoundResult Get3DPanLevel(float* level) const;
    // Degrees 0..360: 0 a point, 180 the same in both speakers, 360 mirrored.
    SoundResult Set3DSpread(float angle);
    SoundResult Get3DSpread(float* angle) const;

private:
    friend class SoundSystem;
    friend class SoundMixer;
    template <class Action> SoundResult WithVoice(Action action) const;
    SoundChannel(SoundSystem* system, int index, uint32_t generation)
        : m_System(system), m_Index(index), m_Generation(generation)
    {
    }

    SoundSystem* m_System = nullptr;
    int m_Index = -1;
    uint32_t m_Generation = 0;
};
