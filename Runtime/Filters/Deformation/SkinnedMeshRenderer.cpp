#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

OXBEL_IMPLEMENT_CLASS(SkinnedMeshRenderer)
