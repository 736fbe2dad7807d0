#include "Runtime/Graphics/RenderTexture.h"

OXBEL_IMPLEMENT_CLASS(RenderTexture)
