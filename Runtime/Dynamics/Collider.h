#pragma once
#include "Runtime/BaseClasses/Component.h"

// Base of the collision shapes; owned by its game object.
OXBEL_SHELL_CLASS(Collider, Component)
