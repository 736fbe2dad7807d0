/*
 * Forwards SteppedSoundOutput's steps to the shared SoundRecording. The driver and channel counts
 * come from the recording, Begin starts it with the mix's format, and each mixed block is appended
 * to it.
 */
#include "Platform/SoundKit/RecordingSoundOutput.h"

#include "Platform/SoundKit/SoundRecording.h"

int RecordingSoundOutput::GetDriverCount()
{
    return m_Recording->GetDriverCount();
}

SoundResult RecordingSoundOutput::GetDriverChannels(int driver, int* channels)
{
    if (driver < 0 || driver >= m_Recording->GetDriverCount())
        return kSoundErrOutputDriver;
    *channels = m_Recording->GetDriverChannels();
    return kSoundOK;
}

SoundResult RecordingSoundOutput::Begin(const SoundOutputFormat& format)
{
    // A recording set to refuse makes Begin fail before it starts.
    if (m_Recording->RefusesOpen())
        return kSoundErrOutputInit;
    m_Recording->Begin(format.channels, format.sampleRate);
    return kSoundOK;
}

void RecordingSoundOutput::Consume(const float* interleaved, int frames)
{
    m_Recording->Append(interleaved, frames);
}
