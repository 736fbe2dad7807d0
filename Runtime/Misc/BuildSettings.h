#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// The list of levels and build facts; a global settings manager.
OXBEL_SHELL_CLASS(BuildSettings, GlobalGameManager)
