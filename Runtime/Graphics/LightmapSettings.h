#pragma once
#include "Runtime/BaseClasses/LevelGameManager.h"

// The scene's lightmaps; a level settings manager.
OXBEL_SHELL_CLASS(LightmapSettings, LevelGameManager)
