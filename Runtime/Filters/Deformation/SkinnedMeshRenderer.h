#pragma once
#include "Runtime/Camera/Renderer.h"

// Draws a mesh deformed by bones; owned by its game object.
OXBEL_RENDERER_SHELL_CLASS(SkinnedMeshRenderer, kRendererSkinnedMesh)
