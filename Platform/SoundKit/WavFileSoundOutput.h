#pragma once
#include <string>

#include "Platform/SoundKit/SoundFileWriter.h"
#include "Platform/SoundKit/SteppedSoundOutput.h"

// Writes the mix into a 16-bit WAV file, one step per Update. The file is readable at every moment.
class WavFileSoundOutput : public SteppedSoundOutput
{
public:
    WavFileSoundOutput(std::string path, int framesPerUpdate)
        : SteppedSoundOutput(framesPerUpdate), m_Path(std::move(path))
    {
    }

    int GetDriverCount() override { return 1; }
    SoundResult GetDriverChannels(int driver, int* channels) override;

protected:
    SoundResult Begin(const SoundOutputFormat& format) override;
    void Consume(const float* interleaved, int frames) override;
    void End() override;

private:
    std::string m_Path;
    SoundFileWriter m_Writer;
};
