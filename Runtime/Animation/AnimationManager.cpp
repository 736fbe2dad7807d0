#include "Runtime/Animation/AnimationManager.h"

OXBEL_IMPLEMENT_CLASS(AnimationManager)
