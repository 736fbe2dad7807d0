#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/SoundKit/SoundOutput.h"

// The output of a machine without sound: mixes on a thread of its own at the pace of a device and drops the
// result, so channels still advance and end as they would be heard.
class NullSoundOutput : public SoundOutput
{
public:
    ~NullSoundOutput() override { Close(); }

    int GetDriverCount() override { return 1; }
    SoundResult GetDriverChannels(int driver, int* channels) override;
    SoundResult Open(int driver, SoundOutputFormat& format, Pull pull) override;
    void Close() override;

private:
    void Run();

    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_IsStopping = false;
    Pull m_Pull;
    SoundOutputFormat m_Format;
    std::vector<float> m_Buffer;
};
