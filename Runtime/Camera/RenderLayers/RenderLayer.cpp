#include "Runtime/Camera/RenderLayers/RenderLayer.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(RenderLayer)
