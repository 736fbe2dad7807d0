#include "Runtime/Dynamics/HingeJoint.h"

OXBEL_IMPLEMENT_CLASS(HingeJoint)
