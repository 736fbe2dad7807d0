#include "Runtime/Camera/Light.h"

OXBEL_IMPLEMENT_CLASS(Light)
