#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Runs the physics scene; a global settings manager.
OXBEL_SHELL_CLASS(PhysicsManager, GlobalGameManager)
