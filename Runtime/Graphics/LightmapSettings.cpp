#include "Runtime/Graphics/LightmapSettings.h"

OXBEL_IMPLEMENT_CLASS(LightmapSettings)
