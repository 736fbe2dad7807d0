#include "Runtime/Dynamics/Joint.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Joint)
