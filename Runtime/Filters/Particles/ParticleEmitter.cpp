#include "Runtime/Filters/Particles/ParticleEmitter.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter)
