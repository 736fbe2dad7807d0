#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Renders the scene from its transform's point of view; owned by its game object.
OXBEL_SHELL_CLASS(Camera, Behaviour)
