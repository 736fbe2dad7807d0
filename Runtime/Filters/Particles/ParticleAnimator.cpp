#include "Runtime/Filters/Particles/ParticleAnimator.h"

OXBEL_IMPLEMENT_CLASS(ParticleAnimator)
