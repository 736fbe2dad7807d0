#include "Runtime/Dynamics/PhysicMaterial.h"

OXBEL_IMPLEMENT_CLASS(PhysicMaterial)
