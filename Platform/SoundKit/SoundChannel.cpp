/*
 * Implements every SoundChannel call. Arguments that can be rejected are checked before any lock
 * is taken. WithVoice then locks the system's recursive mutex, looks up the voice by slot and
 * generation, and runs a lambda that reads or writes that voice's fields. Most setters clamp
 * out-of-range values rather than fail. Priority, delay type, distances and cone angles are
 * instead rejected with kSoundErrInvalidParam. A handle whose voice is gone answers
 * kSoundErrInvalidHandle and leaves its out-pointers untouched.
 */
#include "Platform/SoundKit/SoundChannel.h"

#include <algorithm>
#include <mutex>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundMixer.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Platform/SoundKit/SoundVoice.h"

namespace
{
// The two bit groups that SetMode replaces independently of each other.
const uint32_t kLoopBits = kSoundLoopOff | kSoundLoopNormal;
const uint32_t kDimensionBits = kSound2D | kSound3D;
} // namespace

// Every call runs on the voice of the handle under the system's lock, or answers that the play has ended.
template <class Action> SoundResult SoundChannel::WithVoice(Action action) const
{
    // A default-made handle has no system, so it answers without taking any lock.
    if (!m_System)
        return kSoundErrInvalidHandle;
    // The lock is recursive, so taking it again on a thread that already holds it does not block.
    std::lock_guard<std::recursive_mutex> lock(m_System->m_Lock);
    // The lookup also checks the generation, so a handle whose slot now plays another sound finds
    // no voice and cannot change it.
    SoundVoice* voice = m_System->FindVoice(*this);
    return voice ? action(*voice) : kSoundErrInvalidHandle;
}

SoundResult SoundChannel::Stop()
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Once the voice is freed, every copy of this handle finds no voice and answers
            // kSoundErrInvalidHandle.
            SoundMixer::FreeVoice(voice);
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetPaused(bool paused)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // A paused voice keeps its slot, so IsPlaying still answers true for it.
            voice.isPaused = paused;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetPaused(bool* paused) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *paused = voice.isPaused;
            return kSoundOK;
        });
}

SoundResult SoundChannel::IsPlaying(bool* playing) const
{
    // Finding the voice is itself the answer. An ended play returns kSoundErrInvalidHandle and
    // never writes false.
    return WithVoice(
        [&](SoundVoice&)
        {
            *playing = true;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetVolume(float volume)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Clamped, not rejected: 1.5 becomes 1.0 and -0.2 becomes 0.0.
            voice.volume = std::clamp(volume, 0.0F, 1.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetVolume(float* volume) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *volume = voice.volume;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetFrequency(float frequency)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Not clamped: any value, negative included, is stored as given.
            voice.frequency = frequency;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetFrequency(float* frequency) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *frequency = voice.frequency;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetPan(float pan)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Clamped to -1..1, so -3 becomes full left.
            voice.pan = std::clamp(pan, -1.0F, 1.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetPan(float* pan) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *pan = voice.pan;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetMute(bool mute)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.isMuted = mute;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetMute(bool* mute) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *mute = voice.isMuted;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetPriority(int priority)
{
    // An out-of-range priority is rejected rather than clamped. Because this check comes first, a
    // null handle given 300 answers kSoundErrInvalidParam, not kSoundErrInvalidHandle.
    if (priority < 0 || priority > 256)
        return kSoundErrInvalidParam;
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.priority = priority;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetPriority(int* priority) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *priority = voice.priority;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetMode(uint32_t mode)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // This changes only this play, not the Sound's own mode. For example, a voice with
            // kSoundLoopNormal | kSound3D given kSoundLoopOff becomes kSoundLoopOff | kSound3D.
            if (mode & kLoopBits)
                voice.mode = (voice.mode & ~kLoopBits) | (mode & kLoopBits);
            if (mode & kDimensionBits)
                voice.mode = (voice.mode & ~kDimensionBits) | (mode & kDimensionBits);
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetMode(uint32_t* mode) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *mode = voice.mode;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetUserData(void* data)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.userData = data;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetUserData(void** data) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *data = voice.userData;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetChannelGroup(ChannelGroup* group)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // A null group puts the voice back in the master group, so the voice always has a
            // group.
            voice.group = group ? group : m_System->m_MasterGroup.get();
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetChannelGroup(ChannelGroup** group) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *group = voice.group;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetCurrentSound(Sound** sound) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *sound = voice.sound;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetPosition(uint32_t position, int timeUnit)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            const SoundSamples& samples = voice.sound->GetSamples();
            double frames = 0.0;
            // Milliseconds become frames through the sound's rate, with the fraction kept: 1500 ms
            // at 44100 Hz is 66150 frames.
            if (timeUnit == kSoundTimeUnitPcm)
                frames = position;
            else if (timeUnit == kSoundTimeUnitMs)
                frames = static_cast<double>(position) * samples.rate / 1000.0;
            else
                return kSoundErrInvalidParam;
            // A position at or past the end is refused: in a 44100-frame sound, 44099 is accepted
            // and 44100 is not. A sound with no frames accepts any position.
            if (frames >= static_cast<double>(samples.GetFrameCount()) && samples.GetFrameCount() > 0)
                return kSoundErrInvalidParam;
            voice.position = frames;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetPosition(uint32_t* position, int timeUnit) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            const SoundSamples& samples = voice.sound->GetSamples();
            // The fractional part of the position is dropped. Milliseconds run back through the
            // rate: 66150 frames at 44100 Hz is 1500 ms, and a rate of 0 gives 0.
            if (timeUnit == kSoundTimeUnitPcm)
                *position = static_cast<uint32_t>(voice.position);
            else if (timeUnit == kSoundTimeUnitMs)
                *position = samples.rate > 0 ? static_cast<uint32_t>(voice.position * 1000.0 / samples.rate) : 0;
            else
                return kSoundErrInvalidParam;
            return kSoundOK;
        });
}

SoundResult SoundChannel::SetDelay(int delayType, uint64_t clock)
{
    // kSoundDelayClockStart is the only delay type this code accepts.
    if (delayType != kSoundDelayClockStart)
        return kSoundErrInvalidParam;
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.startClock = clock;
            // The flag is kept apart from the clock, so GetDelay answers 0 for a voice that was
            // never delayed.
            voice.isDelayed = true;
            return kSoundOK;
        });
}

SoundResult SoundChannel::GetDelay(int delayType, uint64_t* clock) const
{
    if (delayType != kSoundDelayClockStart)
        return kSoundErrInvalidParam;
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *clock = voice.isDelayed ? voice.startClock : 0;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DAttributes(const SoundVector* position, const SoundVector* velocity)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // A null pointer leaves that vector unchanged, so position and velocity can be set
            // separately.
            if (position)
                voice.position3D = *position;
            if (velocity)
                voice.velocity3D = *velocity;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DAttributes(SoundVector* position, SoundVector* velocity) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            if (position)
                *position = voice.position3D;
            if (velocity)
                *velocity = voice.velocity3D;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // The tests are written as negations so that NaN fails them and is rejected. Equal minimum and
    // maximum distances are allowed.
    if (!(minDistance >= 0.0F) || !(maxDistance >= minDistance))
        return kSoundErrInvalidParam;
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.minDistance = minDistance;
            voice.maxDistance = maxDistance;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DMinMaxDistance(float* minDistance, float* maxDistance) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *minDistance = voice.minDistance;
            *maxDistance = voice.maxDistance;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    // Each angle must lie within 0..360 and inside must not exceed outside: 90 then 45 is
    // rejected, and NaN fails the same way.
    if (!(insideAngle >= 0.0F && insideAngle <= 360.0F && outsideAngle >= insideAngle && outsideAngle <= 360.0F))
        return kSoundErrInvalidParam;
    return WithVoice(
        [&](SoundVoice& voice)
        {
            voice.coneInsideAngle = insideAngle;
            voice.coneOutsideAngle = outsideAngle;
            // The angles are validated above, but the volume is only clamped to 0..1.
            voice.coneOutsideVolume = std::clamp(outsideVolume, 0.0F, 1.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *insideAngle = voice.coneInsideAngle;
            *outsideAngle = voice.coneOutsideAngle;
            *outsideVolume = voice.coneOutsideVolume;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DConeOrientation(const SoundVector* orientation)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // A null orientation changes nothing and still returns kSoundOK.
            if (orientation)
                voice.coneOrientation = *orientation;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DDopplerLevel(float level)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Clamped to 0..5, so 7 is stored as 5.
            voice.dopplerLevel = std::clamp(level, 0.0F, 5.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DDopplerLevel(float* level) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *level = voice.dopplerLevel;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DPanLevel(float level)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Clamped to 0..1 between the 2D pan and the listener-relative direction.
            voice.panLevel = std::clamp(level, 0.0F, 1.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DPanLevel(float* level) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *level = voice.panLevel;
            return kSoundOK;
        });
}

SoundResult SoundChannel::Set3DSpread(float angle)
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            // Clamped to the 0..360 degree range the header describes.
            voice.spread = std::clamp(angle, 0.0F, 360.0F);
            return kSoundOK;
        });
}

SoundResult SoundChannel::Get3DSpread(float* angle) const
{
    return WithVoice(
        [&](SoundVoice& voice)
        {
            *angle = voice.spread;
            return kSoundOK;
        });
}
