#pragma once
#include <vector>

#include "Platform/SoundKit/SoundOutput.h"

// An output without a clock of its own: each Update mixes one step (framesPerUpdate frames) and hands it on.
// A run's sound then follows its frames, not the machine's speed, and the same run gives the same samples.
class SteppedSoundOutput : public SoundOutput
{
public:
    // framesPerUpdate 0: 1/30 s at the opened rate.
    explicit SteppedSoundOutput(int framesPerUpdate) : m_FramesPerUpdate(framesPerUpdate) {}

    SoundResult Open(int driver, SoundOutputFormat& format, Pull pull) override;
    void Close() override;
    void Update() override;

protected:
    // Takes the format as opened; false refuses the open.
    virtual SoundResult Begin(const SoundOutputFormat& format) = 0;
    virtual void Consume(const float* interleaved, int frames) = 0;
    virtual void End() = 0;

private:
    int m_FramesPerUpdate;
    int m_StepFrames = 0;
    int m_Channels = 0;
    Pull m_Pull;
    std::vector<float> m_Buffer;
};
