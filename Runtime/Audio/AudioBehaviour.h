#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Base of the audio components.
OXBEL_SHELL_CLASS(AudioBehaviour, Behaviour)
