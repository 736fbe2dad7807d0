/*
 * Open sizes a step buffer and keeps the pull; each Update pulls one step into that buffer and
 * passes it to Consume. Close clears the pull before End, so any later Update or Close returns at
 * once.
 */
#include "Platform/SoundKit/SteppedSoundOutput.h"

SoundResult SteppedSoundOutput::Open(int driver, SoundOutputFormat& format, Pull pull)
{
    if (driver < 0 || driver >= GetDriverCount())
        return kSoundErrOutputDriver;
    SoundResult result = Begin(format);
    if (result != kSoundOK)
        return result;
    // With framesPerUpdate 0 at 48000 Hz, a step is 48000 / 30 = 1600 frames.
    m_StepFrames = m_FramesPerUpdate > 0 ? m_FramesPerUpdate : format.sampleRate / 30;
    m_Channels = format.channels;
    m_Buffer.assign(static_cast<size_t>(m_StepFrames) * m_Channels, 0.0F);
    m_Pull = std::move(pull);
    return kSoundOK;
}

void SteppedSoundOutput::Close()
{
    if (!m_Pull)
        return;
    m_Pull = nullptr;
    End();
}

void SteppedSoundOutput::Update()
{
    if (!m_Pull)
        return;
    m_Pull(m_Buffer.data(), m_StepFrames);
    Consume(m_Buffer.data(), m_StepFrames);
}
