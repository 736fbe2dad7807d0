#include "Runtime/Dynamics/SphereCollider.h"

OXBEL_IMPLEMENT_CLASS(SphereCollider)
