#pragma once
#include "Platform/SoundKit/SoundOutput.h"

// The sound card through SDL2's audio: driver 0 is the system's default device, the others SDL's devices
// in its order. SDL mixes on its own thread and converts to whatever the device takes.
class DeviceSoundOutput : public SoundOutput
{
public:
    // Loads SDL and starts its audio, which probes the system's sound servers and devices (tens of milliseconds
    // on a desktop), ahead of the first output, which waits for a start still under way. Any thread; one that ends
    // afterwards releases SDL's state for it first (SdlLibrary::TLSCleanup).
    static void StartAudioAhead();

    DeviceSoundOutput();
    ~DeviceSoundOutput() override;

    int GetDriverCount() override;
    SoundResult GetDriverChannels(int driver, int* channels) override;
    SoundResult Open(int driver, SoundOutputFormat& format, Pull pull) override;
    void Close() override;

private:
    static void Callback(void* self, unsigned char* stream, int bytes);

    bool m_HasAudio = false;
    unsigned m_Device = 0;
    int m_Channels = 0;
    Pull m_Pull;
};
