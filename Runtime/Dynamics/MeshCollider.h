#pragma once
#include "Runtime/Dynamics/Collider.h"

// A collision shape made from a mesh; owned by its game object.
OXBEL_SHELL_CLASS(MeshCollider, Collider)
