#include "Runtime/Camera/Camera.h"

OXBEL_IMPLEMENT_CLASS(Camera)
