#pragma once
#include "Runtime/Graphics/Texture.h"

// A texture that cameras render into; owned by its asset file or by the temporary pool.
OXBEL_SHELL_CLASS(RenderTexture, Texture)
