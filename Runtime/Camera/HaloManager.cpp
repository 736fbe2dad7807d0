#include "Runtime/Camera/HaloManager.h"

OXBEL_IMPLEMENT_CLASS(HaloManager)
