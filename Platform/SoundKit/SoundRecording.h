#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

// The memory output's record, shared between a test and the output: what the pretend driver offers, and
// every frame mixed into it since the output was last opened. Thread-safe.
class SoundRecording
{
public:
    // The driver the output pretends to have: how many, and its channel count (defaults 1 and 2).
    void SetDriver(int driverCount, int channels);
    // Open fails with kSoundErrOutputInit while set.
    void SetRefusesOpen(bool refuses);
    // Off: frames are counted but not kept (long runs, benchmarks). On by default.
    void SetKeepsSamples(bool keeps);
    int GetDriverCount() const;
    int GetDriverChannels() const;
    bool RefusesOpen() const;

    // Called by the output when it opens: forgets earlier frames.
    void Begin(int channels, int sampleRate);
    void Append(const float* interleaved, int frames);

    int GetChannels() const;
    int GetSampleRate() const;
    int64_t GetFrameCount() const;
    // Sample of one channel of one frame; 0 outside the recording.
    float GetSample(int64_t frame, int channel) const;
    std::vector<float> GetSamples() const;

private:
    mutable std::mutex m_Lock;
    int m_DriverCount = 1;
    int m_DriverChannels = 2;
    bool m_RefusesOpen = false;
    bool m_KeepsSamples = true;
    int64_t m_DroppedFrames = 0;
    int m_Channels = 2;
    int m_SampleRate = 0;
    std::vector<float> m_Samples;
};
