#include "Runtime/Filters/Mesh/MeshRenderer.h"

OXBEL_IMPLEMENT_CLASS(MeshRenderer)
