#include "Runtime/BaseClasses/TagManager.h"

OXBEL_IMPLEMENT_CLASS(TagManager)
