#include "Runtime/Filters/Particles/ParticleRenderer.h"

OXBEL_IMPLEMENT_CLASS(ParticleRenderer)
