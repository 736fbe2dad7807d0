#pragma once
#include "Runtime/Camera/Renderer.h"

// Draws particles as billboards; owned by its game object.
OXBEL_RENDERER_SHELL_CLASS(ParticleRenderer, kRendererParticle)
