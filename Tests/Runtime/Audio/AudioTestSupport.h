#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/SoundKit/SoundFileWriter.h"
#include "Platform/SoundKit/SoundRecording.h"

class AudioClip;
class AudioListener;
class AudioManager;
class AudioSource;
class DelayedCallManager;
class GameObject;
class PlayerSettings;
class TimeManager;

// The audio components with the managers they need, created in code, and the kit mixing into a recording:
// 48 kHz, 480 frames (10 ms) per audio update.
class AudioTest : public testing::Test
{
protected:
    static constexpr int kRate = 48000;
    static constexpr int kStep = 480;

    void SetUp() override;
    void TearDown() override;

    // Makes the audio manager, lets configure set its stored fields, then loads it (which starts the kit).
    AudioManager& StartAudio(const std::function<void(AudioManager&)>& configure = nullptr);
    // A clip made from frames (interleaved, channels) encoded as a file of that format and loaded.
    AudioClip* MakeClip(const std::vector<float>& samples, int channels, int stream = 0, bool is3D = false,
                        SoundFileFormat format = SoundFileFormat::Wav, int type = 20);
    // A mono 2D clip of frames samples of value.
    AudioClip* MakeConstantClip(float value, int frames);
    // An active game object with an audio source playing clip, not playing on awake.
    AudioSource& MakeSource(AudioClip* clip, const char* name = "Source");
    AudioListener& MakeListener(const char* name = "Listener");

    // Advances game time by seconds and runs the time manager's frame.
    void AdvanceTime(double seconds);
    // One frame of the audio system: the manager's update, which mixes one step into the recording.
    void AudioFrame(int count = 1);
    // The first recorded frame from `from` whose left channel is louder than threshold; -1 when none.
    int64_t FirstSoundingFrame(int64_t from = 0, float threshold = 0.01F) const;

    std::shared_ptr<SoundRecording> recording;
    AudioManager* audio = nullptr;
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    PlayerSettings* settings = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<AudioClip*> clips;
};
