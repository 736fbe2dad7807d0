#include "Runtime/Animation/AnimationClip.h"

OXBEL_IMPLEMENT_CLASS(AnimationClip)
