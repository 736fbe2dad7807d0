#include "Runtime/Camera/RenderLayers/GUIText.h"

OXBEL_IMPLEMENT_CLASS(GUIText)
