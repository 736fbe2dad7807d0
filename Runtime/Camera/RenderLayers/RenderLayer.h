#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Base of the screen-space layers a camera draws after the scene.
OXBEL_SHELL_CLASS(RenderLayer, Behaviour)
