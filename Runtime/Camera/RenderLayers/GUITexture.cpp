#include "Runtime/Camera/RenderLayers/GUITexture.h"

OXBEL_IMPLEMENT_CLASS(GUITexture)
