#include "Runtime/Camera/RenderLayers/GUIElement.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(GUIElement)
