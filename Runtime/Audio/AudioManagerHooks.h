#pragma once

// What the player loop and the pause logic ask of the audio system. The audio manager implements it and
// installs itself with SetAudioManagerHooks while it exists; with nothing installed the player skips the calls.
// Main thread only.
class AudioManagerHooks
{
public:
    virtual ~AudioManagerHooks() = default;
    // Once per fixed step: the audio sources update the velocities used for the Doppler effect.
    virtual void FixedUpdate() = 0;
    // Once per frame, after LateUpdate: reads the mixer clock and starts the scheduled sources.
    virtual void Update() = 0;
    // The player's pause state: 0 running, 1 paused, 2 suspended by the system (pauses the playing sources
    // and remembers them; 0 resumes them).
    virtual void SetPauseState(int state) = 0;
};

inline AudioManagerHooks*& AudioManagerHooksSlot()
{
    static AudioManagerHooks* hooks = nullptr;
    return hooks;
}
// Null when no audio system is installed.
inline AudioManagerHooks* GetAudioManagerHooks()
{
    return AudioManagerHooksSlot();
}
inline void SetAudioManagerHooks(AudioManagerHooks* hooks)
{
    AudioManagerHooksSlot() = hooks;
}
