#include "Runtime/Graphics/Texture2D.h"

OXBEL_IMPLEMENT_CLASS(Texture2D)
