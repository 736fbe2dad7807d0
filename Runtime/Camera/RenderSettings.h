#pragma once
#include "Runtime/BaseClasses/LevelGameManager.h"

// The scene's fog, ambient light and skybox; a level settings manager.
OXBEL_SHELL_CLASS(RenderSettings, LevelGameManager)
