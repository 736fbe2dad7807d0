#pragma once
#include <cstdint>
#include <vector>

#include "Platform/SoundKit/SoundKitTypes.h"
#include "Platform/SoundKit/SoundVoice.h"

class SoundSystem;

// Where the listener is and how 3D sound is scaled.
struct SoundListener
{
    SoundVector position;
    SoundVector velocity;
    SoundVector forward{0.0F, 0.0F, 1.0F};
    SoundVector up{0.0F, 1.0F, 0.0F};
};

struct Sound3DSettings
{
    float dopplerScale = 1.0F;
    float distanceFactor = 1.0F; // world units per metre: scales the speed of sound
    float rolloffScale = 1.0F;
};

// Mixes the voices of a system into output buffers and keeps the mixer clock (output frames mixed so far).
// Owned by its system; every call is made with the system's lock held, from the output's thread or from
// SoundSystem::Update.
class SoundMixer
{
public:
    void Reset(int voiceCount, int outputRate);
    std::vector<SoundVoice>& GetVoices() { return m_Voices; }
    SoundVoice* FindVoice(int index, uint32_t generation);
    int GetOutputRate() const { return m_OutputRate; }
    uint64_t GetClock() const { return m_Clock; }
    int CountPlayingVoices() const;

    // Frees a slot, which ends the handles of its play.
    static void FreeVoice(SoundVoice& voice) { voice.sound = nullptr; }
    // Starts sound in the slot as a new play: the sound's defaults, paused or not, group given.
    void StartVoice(SoundVoice& voice, Sound* sound, bool paused, ChannelGroup* group);

    void SetListener(const SoundListener& listener) { m_Listener = listener; }
    const SoundListener& GetListener() const { return m_Listener; }
    void Set3DSettings(const Sound3DSettings& settings) { m_Settings = settings; }
    const Sound3DSettings& Get3DSettings() const { return m_Settings; }
    void SetRolloffCallback(SoundRolloffCallback callback) { m_RolloffCallback = callback; }

    // Mixes frames output frames of outputChannels interleaved floats into out and advances the clock.
    void Mix(SoundSystem* system, float* out, int frames, int outputChannels);

private:
    struct VoiceGains
    {
        float left = 0.0F;
        float right = 0.0F;
        float rateFactor = 1.0F; // Doppler
    };

    void MixBlock(SoundSystem* system, int frames);
    VoiceGains ComputeGains(SoundSystem* system, int index, const SoundVoice& voice);
    float ComputeRolloff(SoundSystem* system, int index, const SoundVoice& voice, float distance) const;
    // Renders voice into m_Block from frame start to frames; false when the play ended.
    bool RenderVoice(SoundVoice& voice, const VoiceGains& gains, int start, int frames);

    std::vector<SoundVoice> m_Voices;
    std::vector<float> m_Block; // stereo scratch of one block
    uint64_t m_Clock = 0;
    uint32_t m_PlayCounter = 0; // generation of the latest play
    int m_OutputRate = 48000;
    SoundListener m_Listener;
    Sound3DSettings m_Settings;
    SoundRolloffCallback m_RolloffCallback = nullptr;
};
