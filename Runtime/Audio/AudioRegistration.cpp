#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterAudioClasses()
{
    RegisterClassCallbacks(ClassID(AudioBehaviour), &AudioBehaviour::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AudioClip), &AudioClip::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AudioListener), &AudioListener::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AudioManager), &AudioManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AudioSource), &AudioSource::RegisterClassAndBase, nullptr, nullptr);
}
