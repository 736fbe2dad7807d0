#include "Runtime/Camera/RenderSettings.h"

OXBEL_IMPLEMENT_CLASS(RenderSettings)
