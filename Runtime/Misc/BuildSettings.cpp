#include "Runtime/Misc/BuildSettings.h"

OXBEL_IMPLEMENT_CLASS(BuildSettings)
