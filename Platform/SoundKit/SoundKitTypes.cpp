/*
 * Turns a result code into a fixed sentence for reports. Any value outside the enum falls to the
 * default text, so the result is never null, even for codes the kit never returns.
 */
#include "Platform/SoundKit/SoundKitTypes.h"

const char* SoundErrorString(int result)
{
    // The cases follow the enum's values, including the gaps after 9 and up to 36. A code added to
    // the enum without a case here reports as unknown.
    switch (result)
    {
    case kSoundOK:
        return "No errors.";
    case kSoundErrUninitialized:
        return "The sound system is not initialized.";
    case kSoundErrInitialized:
        return "The sound system is already initialized; this setting must be made before Init.";
    case kSoundErrChannelAlloc:
        return "No channel is free and none plays a less important sound.";
    case kSoundErrInvalidParam:
        return "An invalid parameter was passed to this function.";
    case kSoundErrMemory:
        return "Not enough memory for the sound.";
    case kSoundErrFileNotFound:
        return "The sound file could not be opened.";
    case kSoundErrFileBad:
        return "The sound file is shorter than its stated region or could not be read.";
    case kSoundErrOutputInit:
        return "The sound output could not be opened.";
    case kSoundErrOutputDriver:
        return "The sound output has no driver of that number.";
    case kSoundErrFormat:
        return "Unsupported file or audio format.";
    case kSoundErrInvalidHandle:
        return "An invalid object handle was used: the channel has ended or was taken by another sound.";
    default:
        return "Unknown sound kit error.";
    }
}
