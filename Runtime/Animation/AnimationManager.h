#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Updates the playing animations each frame; a global settings manager.
OXBEL_SHELL_CLASS(AnimationManager, GlobalGameManager)
