#include "Runtime/Misc/ResourceManager.h"

OXBEL_IMPLEMENT_CLASS(ResourceManager)
