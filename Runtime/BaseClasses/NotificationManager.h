#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"

// Calls listeners when an object they watch is destroyed; a global settings manager.
OXBEL_SHELL_CLASS(NotificationManager, GlobalGameManager)
