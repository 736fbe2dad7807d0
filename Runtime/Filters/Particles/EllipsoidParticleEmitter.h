#pragma once
#include "Runtime/Filters/Particles/ParticleEmitter.h"

// Emits particles inside an ellipsoid; owned by its game object.
OXBEL_SHELL_CLASS(EllipsoidParticleEmitter, ParticleEmitter)
