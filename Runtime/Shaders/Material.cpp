#include "Runtime/Shaders/Material.h"

OXBEL_IMPLEMENT_CLASS(Material)
