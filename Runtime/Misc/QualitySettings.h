#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// The quality levels and the current one; a global settings manager.
OXBEL_SHELL_CLASS(QualitySettings, GlobalGameManager)
