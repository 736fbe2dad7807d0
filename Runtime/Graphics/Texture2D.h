#pragma once
#include "Runtime/Graphics/Texture.h"

// A two-dimensional image texture; owned by its asset file.
OXBEL_SHELL_CLASS(Texture2D, Texture)
