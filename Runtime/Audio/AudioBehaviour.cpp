/*
 * Finds the transform of the audio component's game object, giving null when no game object is
 * attached.
 */
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(AudioBehaviour)

Transform* AudioBehaviour::FindTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
}
