#pragma once
#include "Runtime/Dynamics/Collider.h"

// A capsule moved by collide-and-slide; owned by its game object.
OXBEL_SHELL_CLASS(CharacterController, Collider)
