#include "Runtime/Misc/PlayerSettings.h"

OXBEL_IMPLEMENT_CLASS(PlayerSettings)
