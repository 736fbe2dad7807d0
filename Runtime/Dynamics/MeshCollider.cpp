#include "Runtime/Dynamics/MeshCollider.h"

OXBEL_IMPLEMENT_CLASS(MeshCollider)
