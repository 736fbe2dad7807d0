#pragma once
#include "Runtime/Camera/RenderLayers/RenderLayer.h"

// Draws lens flares for its camera; owned by its game object.
OXBEL_SHELL_CLASS(FlareLayer, RenderLayer)
