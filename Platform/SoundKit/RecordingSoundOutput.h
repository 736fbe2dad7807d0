#pragma once
#include <memory>

#include "Platform/SoundKit/SteppedSoundOutput.h"

class SoundRecording;

// Mixes into a SoundRecording, one step per Update: the stand-in sound card of tests, whose pretend driver
// they set on the recording.
class RecordingSoundOutput : public SteppedSoundOutput
{
public:
    RecordingSoundOutput(std::shared_ptr<SoundRecording> recording, int framesPerUpdate)
        : SteppedSoundOutput(framesPerUpdate), m_Recording(std::move(recording))
    {
    }

    int GetDriverCount() override;
    SoundResult GetDriverChannels(int driver, int* channels) override;

protected:
    SoundResult Begin(const SoundOutputFormat& format) override;
    void Consume(const float* interleaved, int frames) override;
    void End() override {}

private:
    std::shared_ptr<SoundRecording> m_Recording;
};
