/*
 * Keeps the process-wide output choice in a function-local static behind one mutex, so any thread
 * may set it and each reader gets a whole copy.
 */
#include "Platform/SoundKit/SoundOutputChoice.h"

#include <mutex>

namespace
{
std::mutex gChoiceLock;
SoundOutputChoice& Choice()
{
    static SoundOutputChoice choice;
    return choice;
}
} // namespace

void SetDefaultSoundOutput(const SoundOutputChoice& choice)
{
    std::lock_guard<std::mutex> lock(gChoiceLock);
    Choice() = choice;
}

SoundOutputChoice GetDefaultSoundOutput()
{
    std::lock_guard<std::mutex> lock(gChoiceLock);
    return Choice();
}
