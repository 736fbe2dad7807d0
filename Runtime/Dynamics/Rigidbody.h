#pragma once
#include "Runtime/BaseClasses/Component.h"

// A simulated rigid body; owned by its game object.
OXBEL_SHELL_CLASS(Rigidbody, Component)
