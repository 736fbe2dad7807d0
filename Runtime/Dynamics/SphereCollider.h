#pragma once
#include "Runtime/Dynamics/Collider.h"

// A sphere collision shape; owned by its game object.
OXBEL_SHELL_CLASS(SphereCollider, Collider)
