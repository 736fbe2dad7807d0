#pragma once
#include "Runtime/Camera/RenderLayers/GUIElement.h"

// A screen-space image; owned by its game object.
OXBEL_SHELL_CLASS(GUITexture, GUIElement)
