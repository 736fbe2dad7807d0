#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Maps shader names to shaders; a global settings manager.
OXBEL_SHELL_CLASS(ScriptMapper, GlobalGameManager)
