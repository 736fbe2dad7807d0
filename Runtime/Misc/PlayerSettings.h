#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// The player's start-up settings; a global settings manager.
OXBEL_SHELL_CLASS(PlayerSettings, GlobalGameManager)
