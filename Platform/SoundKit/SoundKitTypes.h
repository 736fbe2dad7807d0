#pragma once
#include <cstdint>

// Numbers shared by the sound kit and its callers. Several of them are stored in asset files (sound types,
// speaker modes) or tested by the audio code (the result codes 25 and 36), so they never change.

// Result of every kit call; 0 is success. SoundErrorString gives the text for each.
enum SoundResult : int
{
    kSoundOK = 0,
    kSoundErrUninitialized = 1,  // the system is not initialized (or was closed)
    kSoundErrInitialized = 2,    // a setting that must come before Init came after it
    kSoundErrChannelAlloc = 3,   // no free channel, and none of lower priority to take
    kSoundErrInvalidParam = 4,   // an argument is out of range
    kSoundErrMemory = 5,         // not enough memory for the decoded sound
    kSoundErrFileNotFound = 6,   // the named file cannot be opened
    kSoundErrFileBad = 7,        // the file is shorter than its stated region, or cannot be read
    kSoundErrOutputInit = 8,     // the output could not be opened
    kSoundErrOutputDriver = 9,   // no output driver of that number
    kSoundErrFormat = 25,        // unsupported file or audio format
    kSoundErrInvalidHandle = 36, // the channel has ended or its slot was taken by another sound
};

// The text of a result code, for reports; never null.
const char* SoundErrorString(int result);

// Mode bits of sounds and channels.
enum SoundModeBits : uint32_t
{
    kSoundLoopOff = 0x1,
    kSoundLoopNormal = 0x2,
    kSound2D = 0x8,
    kSound3D = 0x10,
    kSoundSoftware = 0x40,
    kSoundCreateStream = 0x80, // one channel at a time may play it
    kSoundCreateCompressedSample = 0x200,
    kSoundOpenMemory = 0x800, // the name argument of CreateSound is the data itself
    kSoundMpegSearch = 0x8000,
    kSound3DCustomRolloff = 0x04000000, // 3D gain comes from the system's rolloff callback
};

// Sound types: what the data is, as stored in asset files and suggested to CreateSound (0: find out).
enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeAiff = 2,
    kSoundTypeIt = 10,
    kSoundTypeMod = 12,
    kSoundTypeMpeg = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeS3m = 17,
    kSoundTypeWav = 20,
    kSoundTypeXm = 21,
    kSoundTypeAudioQueue = 24, // MPEG audio for the platform's own decoder; decoded like kSoundTypeMpeg here
};

// Sample formats of raw data, as stored in asset files; decoded data carries its own format.
enum SoundFormat : int
{
    kSoundFormatNone = 0,
    kSoundFormatPcm8 = 1,
    kSoundFormatPcm16 = 2,
    kSoundFormatPcm24 = 3,
    kSoundFormatPcm32 = 4,
    kSoundFormatPcmFloat = 5,
};

enum SoundTimeUnit : int
{
    kSoundTimeUnitMs = 1,
    kSoundTimeUnitPcm = 2,      // sample frames
    kSoundTimeUnitRawBytes = 8, // bytes of the encoded data
};

// Speaker modes. Only the front left and right speakers receive sound; the modes differ in how many output
// channels are opened. kSoundSpeakerModeMatrixStereo is stereo meant for a surround decoder.
enum SoundSpeakerMode : int
{
    kSoundSpeakerModeRaw = 0,
    kSoundSpeakerModeMono = 1,
    kSoundSpeakerModeStereo = 2,
    kSoundSpeakerModeQuad = 3,
    kSoundSpeakerModeSurround = 4,
    kSoundSpeakerMode5Point1 = 5,
    kSoundSpeakerMode7Point1 = 6,
    kSoundSpeakerModeMatrixStereo = 7,
    kSoundSpeakerModeCount = 8,
};

// Where the mixed sound goes.
enum SoundOutputType : int
{
    kSoundOutputAutoDetect = 0, // the process's default output (SetDefaultSoundOutput)
    kSoundOutputDevice = 1,     // the sound card through SDL2
    kSoundOutputNoSound = 2,    // mixed at the device's pace and dropped
    kSoundOutputWavFile = 3,    // a WAV file, advanced by one step per Update
    kSoundOutputRecording = 4,  // memory, advanced by one step per Update (tests)
};

// Channel indices of PlaySound besides a channel number.
enum SoundChannelIndex : int
{
    kSoundChannelFree = -1,  // any free channel, or the least important one
    kSoundChannelReuse = -2, // the channel of the handle passed in, when it can still be had
};

// Delay types of SoundChannel::SetDelay.
enum SoundDelayType : int
{
    kSoundDelayClockStart = 1, // start at the given mixer clock
};

// Kinds of the system callback.
enum SoundCallbackKind : int
{
    kSoundCallbackDeviceListChanged = 0,
};

struct SoundVector
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

// What CreateSound is told besides the mode: where the data lies and what it is. Plain values, copied by the
// system; nothing in it needs to outlive the call.
struct SoundCreateInfo
{
    // Bytes of data: the size of the memory block, or of the file region from fileOffset (0: to the file's end).
    uint32_t length = 0;
    uint32_t fileOffset = 0;
    // Hints for the data's format; 0 lets the decoder take them from the data.
    int numChannels = 0;
    int defaultFrequency = 0;
    int format = kSoundFormatNone;
    int suggestedSoundType = kSoundTypeUnknown;
    // Read only by the platform's hardware MPEG decoder (kSoundTypeAudioQueue): 1 allows a software fallback.
    // The decoders here are all software, so it changes nothing.
    int allowsSoftwareDecoding = 1;
};

// The audio session asked for at Init. Kept as given: the desktop has no session to configure.
struct SoundSessionSettings
{
    uint32_t category = 1;     // 1 mixes with other applications' sound, 2 silences it
    uint8_t forcesSpeaker = 0; // route to the loudspeaker even with headphones
    uint8_t mixesWithOthers = 1;
};

class SoundSystem;
class SoundChannel;

// Called on the main thread from SoundSystem::Update; kind is a SoundCallbackKind.
typedef int (*SoundSystemCallback)(SoundSystem* system, int kind, void* data1, void* data2);
// Called on the mixer's thread, with the mixer's lock held, for every 3D channel whose mode has
// kSound3DCustomRolloff: the gain at that distance from the listener (clamped to 0..1 by the mixer).
typedef float (*SoundRolloffCallback)(SoundChannel channel, float distance);
