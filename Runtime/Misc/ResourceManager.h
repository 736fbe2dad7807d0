#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Finds resources by name; a global settings manager.
OXBEL_SHELL_CLASS(ResourceManager, GlobalGameManager)
