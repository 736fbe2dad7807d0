#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Keeps the cameras in render order; a global settings manager.
OXBEL_SHELL_CLASS(RenderManager, GlobalGameManager)
