#include "Runtime/Filters/Misc/Font.h"

OXBEL_IMPLEMENT_CLASS(Font)
