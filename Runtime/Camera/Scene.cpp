#include "Runtime/Camera/Scene.h"

OXBEL_IMPLEMENT_CLASS(Scene)
