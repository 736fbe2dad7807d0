#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Talks to the master server; a global settings manager.
OXBEL_SHELL_CLASS(MasterServerInterface, GlobalGameManager)
