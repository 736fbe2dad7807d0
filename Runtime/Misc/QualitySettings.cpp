#include "Runtime/Misc/QualitySettings.h"

OXBEL_IMPLEMENT_CLASS(QualitySettings)
