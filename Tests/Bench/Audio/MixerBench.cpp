/*
 * Measures mixing cost by sending output to a recording that keeps no samples, so only the mixer's
 * work is timed. It builds a looping in-memory WAV sine, plays it on `channelCount` channels, and
 * then times `Update` calls, each of which mixes one block of `kBlock` frames. Every channel gets
 * its own pitch, volume and grid place, and the place matters only when the sound is opened as 3D.
 * The default output is chosen before the system is created and reset after it is released.
 */
#include <benchmark/benchmark.h>

#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundChannel.h"
#include "Platform/SoundKit/SoundOutputChoice.h"
#include "Platform/SoundKit/SoundRecording.h"
#include "Platform/SoundKit/SoundSystem.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"

// The mixer's cost per second of sound: 32 stereo channels at 44.1 kHz, each at its own pitch (so every channel
// resamples) and volume. "cpu_per_audio_second" is the share of one core that mixing takes; the goal is < 2 %.
namespace
{
const int kRate = 44100;
const int kBlock = 1024;

void MixStereoChannels(benchmark::State& state)
{
    const int channelCount = static_cast<int>(state.range(0));
    const bool is3D = state.range(1) != 0;
    auto recording = std::make_shared<SoundRecording>();
    recording->SetKeepsSamples(false);
    SoundOutputChoice choice;
    choice.outputType = kSoundOutputRecording;
    choice.recording = recording;
    choice.framesPerUpdate = kBlock;
    SetDefaultSoundOutput(choice);

    SoundSystem* system = nullptr;
    SoundSystem::Create(&system);
    system->SetSoftwareFormat(kRate);
    system->Init(100, 0, nullptr);
    std::vector<unsigned char> bytes =
        SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Sine(440.0F, kRate, kRate, 2), 2, kRate);
    SoundCreateInfo info;
    info.length = static_cast<uint32_t>(bytes.size());
    Sound* sound = nullptr;
    system->CreateSound(reinterpret_cast<const char*>(bytes.data()),
                        kSoundOpenMemory | kSoundLoopNormal | (is3D ? kSound3D : kSound2D), &info, &sound);
    for (int i = 0; i < channelCount; ++i)
    {
        SoundChannel channel;
        system->PlaySound(kSoundChannelFree, sound, false, &channel);
        // Pitch rises by 1 % of the rate per channel: channel 0 plays at 0.9 × 44100 = 39690 Hz
        // and channel 31 at 1.21 × 44100 = 53361 Hz.
        channel.SetFrequency(kRate * (0.9F + 0.01F * static_cast<float>(i)));
        channel.SetVolume(0.5F + 0.01F * static_cast<float>(i));
        // Places channels on a grid of 5 columns, one row every 5 channels: channel 7 sits at (2,
        // 0, 1).
        SoundVector place{static_cast<float>(i % 5), 0.0F, static_cast<float>(i / 5)};
        channel.Set3DAttributes(&place, nullptr);
    }
    for (auto _ : state)
        system->Update();
    // Each iteration mixes 1024 frames, so 1000 iterations are 1000 × 1024 / 44100 ≈ 23.2 s of
    // sound; with kIsRate | kInvert the counter becomes elapsed CPU seconds divided by these
    // seconds.
    double audioSeconds = static_cast<double>(state.iterations()) * kBlock / kRate;
    // Seconds of CPU per second of sound.
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    system->Release();
    // Resets the process-wide default output so that later sound systems do not write to this
    // recording.
    SetDefaultSoundOutput(SoundOutputChoice());
}
// The two arguments are the channel count and whether the sound is opened as 3D.
BENCHMARK(MixStereoChannels)->Args({32, 0})->Args({32, 1})->Args({100, 1});
} // namespace
