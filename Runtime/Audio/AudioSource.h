#pragma once
#include "Runtime/Audio/AudioBehaviour.h"

// Plays an audio clip in the scene; owned by its game object.
OXBEL_SHELL_CLASS(AudioSource, AudioBehaviour)
