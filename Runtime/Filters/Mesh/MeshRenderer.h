#pragma once
#include "Runtime/Camera/Renderer.h"

// Draws the mesh of the game object's mesh filter; owned by its game object.
OXBEL_RENDERER_SHELL_CLASS(MeshRenderer, kRendererMesh)
