#pragma once
#include "Runtime/Audio/AudioBehaviour.h"

// The ears of the scene; owned by its game object.
OXBEL_SHELL_CLASS(AudioListener, AudioBehaviour)
