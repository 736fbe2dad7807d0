/*
 * Holds the memory output's record behind one mutex: the pretend driver's settings that a test
 * makes, and the interleaved float frames the output appends after Begin. Each getter takes the
 * lock and returns a copy, so a test can read while the output writes.
 */
#include "Platform/SoundKit/SoundRecording.h"

void SoundRecording::SetDriver(int driverCount, int channels)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_DriverCount = driverCount;
    m_DriverChannels = channels;
}

void SoundRecording::SetRefusesOpen(bool refuses)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RefusesOpen = refuses;
}

void SoundRecording::SetKeepsSamples(bool keeps)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_KeepsSamples = keeps;
}

int SoundRecording::GetDriverCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_DriverCount;
}

int SoundRecording::GetDriverChannels() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_DriverChannels;
}

bool SoundRecording::RefusesOpen() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RefusesOpen;
}

void SoundRecording::Begin(int channels, int sampleRate)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Channels = channels;
    m_SampleRate = sampleRate;
    m_Samples.clear();
    m_DroppedFrames = 0;
}

void SoundRecording::Append(const float* interleaved, int frames)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // With keeping off, frames only add to the dropped count. GetFrameCount still counts them, but
    // GetSample and GetSamples hold only kept frames.
    if (!m_KeepsSamples)
    {
        m_DroppedFrames += frames;
        return;
    }
    m_Samples.insert(m_Samples.end(), interleaved, interleaved + static_cast<size_t>(frames) * m_Channels);
}

int SoundRecording::GetChannels() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Channels;
}

int SoundRecording::GetSampleRate() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SampleRate;
}

int64_t SoundRecording::GetFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Dropped frames plus stored samples divided by the channel count. For example, 1000 stereo
    // samples with 50 dropped give 550. With zero channels only the dropped frames count.
    return m_DroppedFrames + (m_Channels > 0 ? static_cast<int64_t>(m_Samples.size()) / m_Channels : 0);
}

float SoundRecording::GetSample(int64_t frame, int channel) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (frame < 0 || channel < 0 || channel >= m_Channels)
        return 0.0F;
    // Interleaved layout: in stereo, frame 3 channel 1 is index 7. Frames past the stored data
    // read as 0.
    size_t index = static_cast<size_t>(frame) * m_Channels + channel;
    return index < m_Samples.size() ? m_Samples[index] : 0.0F;
}

std::vector<float> SoundRecording::GetSamples() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Samples;
}
