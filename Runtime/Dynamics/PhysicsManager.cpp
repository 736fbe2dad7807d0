#include "Runtime/Dynamics/PhysicsManager.h"

OXBEL_IMPLEMENT_CLASS(PhysicsManager)
