#include "Runtime/Dynamics/CapsuleCollider.h"

OXBEL_IMPLEMENT_CLASS(CapsuleCollider)
