#pragma once
#include "Runtime/Camera/Renderer.h"

// Draws a trail behind a moving object; owned by its game object.
OXBEL_RENDERER_SHELL_CLASS(TrailRenderer, kRendererTrail)
