#include "Runtime/Filters/Misc/TrailRenderer.h"

OXBEL_IMPLEMENT_CLASS(TrailRenderer)
