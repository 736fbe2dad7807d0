#include "Runtime/Filters/Particles/WorldParticleCollider.h"

OXBEL_IMPLEMENT_CLASS(WorldParticleCollider)
