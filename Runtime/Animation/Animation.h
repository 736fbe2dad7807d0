#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Plays animation clips on its game object; owned by its game object.
OXBEL_SHELL_CLASS(Animation, Behaviour)
