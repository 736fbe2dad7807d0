#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// Curves that animate transforms and fields; owned by its asset file.
OXBEL_SHELL_CLASS(AnimationClip, NamedObject)
