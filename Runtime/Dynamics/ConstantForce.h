#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Applies a constant force to its rigid body; owned by its game object.
OXBEL_SHELL_CLASS(ConstantForce, Behaviour)
