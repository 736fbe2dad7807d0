#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"

OXBEL_IMPLEMENT_CLASS(EllipsoidParticleEmitter)
