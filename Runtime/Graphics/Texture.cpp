#include "Runtime/Graphics/Texture.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Texture)
