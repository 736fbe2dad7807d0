#pragma once
#include "Runtime/BaseClasses/Component.h"

// Holds the mesh a renderer draws; owned by its game object.
OXBEL_SHELL_CLASS(MeshFilter, Component)
