#include "Runtime/Misc/AssetBundle.h"

OXBEL_IMPLEMENT_CLASS(AssetBundle)
