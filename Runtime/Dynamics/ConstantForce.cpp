#include "Runtime/Dynamics/ConstantForce.h"

OXBEL_IMPLEMENT_CLASS(ConstantForce)
