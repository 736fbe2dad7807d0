#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// Friction and bounciness of colliders; owned by its asset file.
OXBEL_SHELL_CLASS(PhysicMaterial, NamedObject)
