#include "Runtime/Misc/PreloadData.h"

OXBEL_IMPLEMENT_CLASS(PreloadData)
