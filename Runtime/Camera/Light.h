#pragma once
#include "Runtime/GameCode/Behaviour.h"

// A light source; owned by its game object.
OXBEL_SHELL_CLASS(Light, Behaviour)
