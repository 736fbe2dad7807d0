#pragma once
#include <functional>

#include "Platform/SoundKit/SoundKitTypes.h"

// What an output is opened with. The output may change the rate to what its device takes.
struct SoundOutputFormat
{
    int sampleRate = 48000;
    int channels = 2;
    int bufferFrames = 1024;
    int bufferCount = 4;
};

// Where a system's mix goes. The output asks for samples through the pull function: from a thread of its
// own at the device's pace (device, no sound), or from Update (file, memory). Owned by its system.
class SoundOutput
{
public:
    // Fills frames interleaved frames of the opened channel count.
    typedef std::function<void(float* interleaved, int frames)> Pull;

    virtual ~SoundOutput() = default;
    virtual int GetDriverCount() = 0;
    // The channel count the driver plays natively.
    virtual SoundResult GetDriverChannels(int driver, int* channels) = 0;
    // On success, format holds what was opened and pull is called until Close.
    virtual SoundResult Open(int driver, SoundOutputFormat& format, Pull pull) = 0;
    // Stops pulling; after it returns pull is no longer called.
    virtual void Close() = 0;
    // Once a frame, on the owner's thread.
    virtual void Update() {}
};
