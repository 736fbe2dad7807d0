#pragma once
#include "Runtime/Graphics/Texture2D.h"

// A six-faced cube texture; owned by its asset file.
OXBEL_SHELL_CLASS(Cubemap, Texture2D)
