#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// Vertices, triangles and their channels; owned by its asset file.
OXBEL_SHELL_CLASS(Mesh, NamedObject)
