// Internal calls of audio clips and audio sources.
#include "Platform/SoundKit/SoundSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// Scripts count delays in samples at this rate, whatever the mixer's.
const double kScriptSampleRate = 44100.0;

// Each AudioSource call below goes through this to reach the native source behind the managed
// wrapper, so the wrapper-to-object conversion lives in one place.
AudioSource& SelfAudioSource(MonoObject* self)
{
    return *WrapperToObject<AudioSource>(self);
}

// Reads the length straight from the native clip behind the wrapper; no conversion or caching
// happens here.
float AudioClip_get_length(MonoObject* self)
{
    return WrapperToObject<AudioClip>(self)->GetLength();
}

float AudioSource_get_volume(MonoObject* self)
{
    return SelfAudioSource(self).GetVolume();
}

void AudioSource_set_volume(MonoObject* self, float volume)
{
    SelfAudioSource(self).SetVolume(volume);
}

float AudioSource_get_pitch(MonoObject* self)
{
    return SelfAudioSource(self).GetPitch();
}

void AudioSource_set_pitch(MonoObject* self, float pitch)
{
    SelfAudioSource(self).SetPitch(pitch);
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    return GetManagedWrapper(SelfAudioSource(self).GetClip());
}

void AudioSource_set_clip(MonoObject* self, MonoObject* clip)
{
    // Unlike self, the clip argument goes through the OrNull conversion, so the setter takes a
    // clip that converts to no object and hands SetClip a null pointer.
    SelfAudioSource(self).SetClip(WrapperToObjectOrNull<AudioClip>(clip));
}

void AudioSource_Play(MonoObject* self, uint64_t delay)
{
    AudioSource& source = SelfAudioSource(self);
    // A zero delay reaches Play unchanged and skips the mixer rate lookup.
    if (delay != 0)
    {
        AudioManager* manager = GetAudioManagerPtr();
        // Starts at the script rate, so the scale factor stays exactly 1 when there is no audio
        // manager or no sound system to ask.
        int outputRate = static_cast<int>(kScriptSampleRate);
        if (manager && manager->GetSystem())
            manager->GetSystem()->GetSoftwareFormat(&outputRate, nullptr);
        // Rescales the delay from script samples to mixer samples; dividing the int by a double
        // keeps the fraction. Example: 22050 with a 48000 mixer gives 22050 × (48000 / 44100) =
        // 24000, half a second in both, and the cast back truncates any remainder.
        delay = static_cast<uint64_t>(static_cast<double>(delay) * (outputRate / kScriptSampleRate));
    }
    source.Play(delay);
}

void AudioSource_INTERNAL_CALL_Stop(MonoObject* self)
{
    SelfAudioSource(self).Stop();
}

bool AudioSource_get_isPlaying(MonoObject* self)
{
    return SelfAudioSource(self).IsPlaying();
}

void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    AudioSource& source = SelfAudioSource(self);
    // A clip argument that converts to null plays nothing and is not treated as an error; only a
    // real clip reaches PlayOneShot.
    if (AudioClip* playing = WrapperToObjectOrNull<AudioClip>(clip))
        source.PlayOneShot(*playing, volumeScale);
}

void AudioSource_set_playOnAwake(MonoObject* self, bool playOnAwake)
{
    SelfAudioSource(self).SetPlayOnAwake(playOnAwake);
}

const InternalCallEntry kAudioClipEntries[] = {
    {"OxbelEngine.AudioClip::get_length", OXBEL_INTERNAL_CALL(AudioClip_get_length)},
};
const InternalCallEntry kAudioSourceEntries[] = {
    {"OxbelEngine.AudioSource::get_volume", OXBEL_INTERNAL_CALL(AudioSource_get_volume)},
    {"OxbelEngine.AudioSource::set_volume", OXBEL_INTERNAL_CALL(AudioSource_set_volume)},
    {"OxbelEngine.AudioSource::get_pitch", OXBEL_INTERNAL_CALL(AudioSource_get_pitch)},
    {"OxbelEngine.AudioSource::set_pitch", OXBEL_INTERNAL_CALL(AudioSource_set_pitch)},
    {"OxbelEngine.AudioSource::get_clip", OXBEL_INTERNAL_CALL(AudioSource_get_clip)},
    {"OxbelEngine.AudioSource::set_clip", OXBEL_INTERNAL_CALL(AudioSource_set_clip)},
    {"OxbelEngine.AudioSource::Play", OXBEL_INTERNAL_CALL(AudioSource_Play)},
    {"OxbelEngine.AudioSource::INTERNAL_CALL_Stop", OXBEL_INTERNAL_CALL(AudioSource_INTERNAL_CALL_Stop)},
    {"OxbelEngine.AudioSource::get_isPlaying", OXBEL_INTERNAL_CALL(AudioSource_get_isPlaying)},
    {"OxbelEngine.AudioSource::PlayOneShot", OXBEL_INTERNAL_CALL(AudioSource_PlayOneShot)},
    {"OxbelEngine.AudioSource::set_playOnAwake", OXBEL_INTERNAL_CALL(AudioSource_set_playOnAwake)},
};
} // namespace

extern const InternalCallClass kAudioClipInternalCalls = {"AudioClip", kAudioClipEntries, 1};
// The 11 is the length of kAudioSourceEntries given apart from the array, so the two are kept
// equal by hand when an entry is added or removed.
extern const InternalCallClass kAudioSourceInternalCalls = {"AudioSource", kAudioSourceEntries, 11};
