#pragma once
#include "Runtime/GameCode/Behaviour.h"

class Transform;

// Abstract base of the audio components, the listener and the source; each joins and leaves the audio
// manager's lists itself. Adds no data: its stored form is the Behaviour's. Owned by its game object.
class AudioBehaviour : public Behaviour
{
    OXBEL_DECLARE_CLASS(AudioBehaviour, Behaviour)
    AudioBehaviour(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

protected:
    // The transform of the game object; null while detached.
    Transform* FindTransform() const;
};
