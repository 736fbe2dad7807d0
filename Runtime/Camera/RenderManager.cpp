#include "Runtime/Camera/RenderManager.h"

OXBEL_IMPLEMENT_CLASS(RenderManager)
