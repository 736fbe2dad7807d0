#pragma once
#include "Runtime/Camera/RenderLayers/GUIElement.h"

// Screen-space text; owned by its game object.
OXBEL_SHELL_CLASS(GUIText, GUIElement)
