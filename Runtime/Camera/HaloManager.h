#pragma once
#include "Runtime/BaseClasses/LevelGameManager.h"

// Draws the scene's halos; a level settings manager.
OXBEL_SHELL_CLASS(HaloManager, LevelGameManager)
