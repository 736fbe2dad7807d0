#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Drives the sound kit; a global settings manager.
OXBEL_SHELL_CLASS(AudioManager, GlobalGameManager)
