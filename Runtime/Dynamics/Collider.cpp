#include "Runtime/Dynamics/Collider.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Collider)
