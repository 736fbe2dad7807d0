#include "Runtime/Dynamics/Rigidbody.h"

OXBEL_IMPLEMENT_CLASS(Rigidbody)
