#pragma once
#include "Runtime/BaseClasses/Component.h"

// Position, rotation and scale of a game object in the scene hierarchy; owned by its game object.
OXBEL_SHELL_CLASS(Transform, Component)
