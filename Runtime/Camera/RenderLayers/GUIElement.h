#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Base of the screen-space GUI elements.
OXBEL_SHELL_CLASS(GUIElement, Behaviour)
