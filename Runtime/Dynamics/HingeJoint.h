#pragma once
#include "Runtime/Dynamics/Joint.h"

// A joint rotating about one axis; owned by its game object.
OXBEL_SHELL_CLASS(HingeJoint, Joint)
