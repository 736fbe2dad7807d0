#include "Runtime/Animation/Animation.h"

OXBEL_IMPLEMENT_CLASS(Animation)
