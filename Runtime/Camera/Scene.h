#pragma once
#include "Runtime/BaseClasses/LevelGameManager.h"

// The scene's visibility data; a level settings manager.
OXBEL_SHELL_CLASS(Scene, LevelGameManager)
