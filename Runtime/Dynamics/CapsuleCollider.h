#pragma once
#include "Runtime/Dynamics/Collider.h"

// A capsule collision shape; owned by its game object.
OXBEL_SHELL_CLASS(CapsuleCollider, Collider)
