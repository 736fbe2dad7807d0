#pragma once
#include <memory>
#include <string>

#include "Platform/SoundKit/SoundKitTypes.h"

class SoundRecording;

// What kSoundOutputAutoDetect means for systems initialized from now on, and the details of the file and memory
// outputs. The process's default is no sound: the player picks the device or a file at start, tests a recording.
struct SoundOutputChoice
{
    int outputType = kSoundOutputNoSound;
    std::string wavPath;                       // kSoundOutputWavFile
    std::shared_ptr<SoundRecording> recording; // kSoundOutputRecording
    int framesPerUpdate = 0;                   // file and memory outputs: 0 mixes 1/30 s per Update
};

// Any thread; takes effect at the next Init.
void SetDefaultSoundOutput(const SoundOutputChoice& choice);
SoundOutputChoice GetDefaultSoundOutput();
