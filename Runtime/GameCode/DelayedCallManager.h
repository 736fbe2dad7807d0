#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Runs calls scheduled for later frames; a global settings manager.
OXBEL_SHELL_CLASS(DelayedCallManager, GlobalGameManager)
