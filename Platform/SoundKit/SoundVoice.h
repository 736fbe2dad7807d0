#pragma once
#include <cstdint>

#include "Platform/SoundKit/SoundKitTypes.h"

class ChannelGroup;
class Sound;

// The state of one channel slot of the mixer. A slot is free while sound is null; a handle reaches the slot only
// while the slot's generation is the one of its play. Guarded by the system's lock.
struct SoundVoice
{
    Sound* sound = nullptr;
    uint32_t generation = 0; // number of the play, counting all plays of the mixer: older plays have lower ones
    double position = 0.0;   // in frames of the sound
    uint64_t startClock = 0; // a delayed play begins when the mixer clock reaches it
    bool isDelayed = false;
    bool isPaused = false;
    bool isMuted = false;
    uint32_t mode = 0;
    float volume = 1.0F;
    float frequency = 0.0F;
    float pan = 0.0F;
    int priority = 128;
    ChannelGroup* group = nullptr;
    void* userData = nullptr;

    SoundVector position3D;
    SoundVector velocity3D;
    SoundVector coneOrientation{0.0F, 0.0F, 1.0F};
    float minDistance = 1.0F;
    float maxDistance = 10000.0F;
    float coneInsideAngle = 360.0F;
    float coneOutsideAngle = 360.0F;
    float coneOutsideVolume = 1.0F;
    float dopplerLevel = 1.0F;
    float panLevel = 1.0F;
    float spread = 0.0F;

    // Gains of the previous mixed block: a change of gain ramps over the next block instead of clicking.
    float lastGain[2] = {0.0F, 0.0F};
    bool hasLastGain = false;

    bool IsFree() const { return sound == nullptr; }
    bool Is3D() const { return (mode & kSound3D) != 0; }
    bool IsLooping() const { return (mode & kSoundLoopNormal) != 0; }
};
