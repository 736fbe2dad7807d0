#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Holds the names of tags and layers; a global settings manager.
OXBEL_SHELL_CLASS(TagManager, GlobalGameManager)
