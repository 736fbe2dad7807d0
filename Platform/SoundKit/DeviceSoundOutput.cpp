#include "Platform/SoundKit/DeviceSoundOutput.h"

#include <SDL.h>

#include "Platform/AppKit/SdlLibrary.h"

namespace
{
// SDL with its audio started, or null. Started once for the process, ahead of the first output or by it, and that
// reference is kept for good: outputs take their own on top, so closing the last one only counts down. A full
// shutdown of SDL's audio joins its device-watch thread, which wakes only every 100 ms, and the player closes the
// device's output at start-up whenever the machine has no sound device.
const SdlLibrary* StartSdlAudio()
{
    static const SdlLibrary* const started = []() -> const SdlLibrary*
    {
        const SdlLibrary* sdl = SdlLibrary::TryOpen();
        return sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0 ? sdl : nullptr;
    }();
    return started;
}
} // namespace

void DeviceSoundOutput::StartAudioAhead()
{
    StartSdlAudio();
}

DeviceSoundOutput::DeviceSoundOutput()
{
    const SdlLibrary* sdl = StartSdlAudio();
    m_HasAudio = sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
}

DeviceSoundOutput::~DeviceSoundOutput()
{
    Close();
    if (m_HasAudio)
        SdlLibrary::Get().QuitSubSystem(SDL_INIT_AUDIO);
}

int DeviceSoundOutput::GetDriverCount()
{
    if (!m_HasAudio)
        return 0;
    // A backend that cannot list its devices still has a default one.
    int count = SdlLibrary::Get().GetNumAudioDevices(0);
    return count < 0 ? 1 : count;
}

SoundResult DeviceSoundOutput::GetDriverChannels(int driver, int* channels)
{
    if (driver < 0 || driver >= GetDriverCount())
        return kSoundErrOutputDriver;
    SDL_AudioSpec deviceFormat{};
    if (SdlLibrary::Get().GetAudioDeviceFormat(driver, 0, &deviceFormat) != 0 || deviceFormat.channels == 0)
        deviceFormat.channels = 2;
    *channels = deviceFormat.channels;
    return kSoundOK;
}

SoundResult DeviceSoundOutput::Open(int driver, SoundOutputFormat& format, Pull pull)
{
    if (driver < 0 || driver >= GetDriverCount())
        return kSoundErrOutputDriver;
    Close();
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = static_cast<Uint16>(format.bufferFrames);
    wanted.callback = &DeviceSoundOutput::Callback;
    wanted.userdata = this;
    m_Pull = std::move(pull);
    m_Channels = format.channels;
    // Driver 0 is the default device, which SDL opens by a null name.
    const SdlLibrary& sdl = SdlLibrary::Get();
    const char* name = driver == 0 ? nullptr : sdl.GetAudioDeviceName(driver, 0);
    SDL_AudioSpec obtained{};
    m_Device = sdl.OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (m_Device == 0)
    {
        m_Pull = nullptr;
        return kSoundErrOutputInit;
    }
    sdl.PauseAudioDevice(m_Device, 0);
    return kSoundOK;
}

void DeviceSoundOutput::Close()
{
    if (m_Device != 0)
        SdlLibrary::Get().CloseAudioDevice(m_Device); // waits for a running callback
    m_Device = 0;
    m_Pull = nullptr;
}

void DeviceSoundOutput::Callback(void* self, unsigned char* stream, int bytes)
{
    DeviceSoundOutput& output = *static_cast<DeviceSoundOutput*>(self);
    int frames = bytes / static_cast<int>(sizeof(float) * output.m_Channels);
    output.m_Pull(reinterpret_cast<float*>(stream), frames);
}
