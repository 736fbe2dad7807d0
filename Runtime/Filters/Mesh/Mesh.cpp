#include "Runtime/Filters/Mesh/Mesh.h"

OXBEL_IMPLEMENT_CLASS(Mesh)
