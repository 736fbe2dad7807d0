#include "Runtime/Filters/Mesh/MeshFilter.h"

OXBEL_IMPLEMENT_CLASS(MeshFilter)
