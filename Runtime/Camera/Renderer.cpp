#include "Runtime/Camera/Renderer.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Renderer)
