#pragma once
#include "Runtime/Dynamics/Collider.h"

// A box collision shape; owned by its game object.
OXBEL_SHELL_CLASS(BoxCollider, Collider)
