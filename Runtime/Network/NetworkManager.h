#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Runs the network peer and its messages; a global settings manager.
OXBEL_SHELL_CLASS(NetworkManager, GlobalGameManager)
