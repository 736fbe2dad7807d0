#include "Runtime/Dynamics/BoxCollider.h"

OXBEL_IMPLEMENT_CLASS(BoxCollider)
