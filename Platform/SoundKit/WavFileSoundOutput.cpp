// Sends each mixed step of the stepped output into a WAV file writer: Begin opens the file with
// the opened format's channels and rate, Consume appends each step, and End closes the file.
#define OXBEL_LOG_FILE "Platform/SoundKit/WavFileSoundOutput"
#include "Platform/SoundKit/WavFileSoundOutput.h"

#include "Runtime/Utilities/LogAssert.h"

SoundResult WavFileSoundOutput::GetDriverChannels(int driver, int* channels)
{
    // Only driver 0 exists, and it reports two channels.
    if (driver != 0)
        return kSoundErrOutputDriver;
    *channels = 2;
    return kSoundOK;
}

SoundResult WavFileSoundOutput::Begin(const SoundOutputFormat& format)
{
    std::string error;
    if (m_Writer.OpenFile(m_Path, SoundFileFormat::Wav, format.channels, format.sampleRate, error))
        return kSoundOK;
    // The result code alone would not say which file or why.
    ErrorString("cannot write the sound output file: " + error);
    return kSoundErrOutputInit;
}

void WavFileSoundOutput::Consume(const float* interleaved, int frames)
{
    m_Writer.Write(interleaved, frames);
}

void WavFileSoundOutput::End()
{
    m_Writer.Close();
}
