#include "Runtime/Camera/RenderLayers/FlareLayer.h"

OXBEL_IMPLEMENT_CLASS(FlareLayer)
