#include "Runtime/Graphics/Cubemap.h"

OXBEL_IMPLEMENT_CLASS(Cubemap)
