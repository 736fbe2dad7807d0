#include "Runtime/BaseClasses/TextAsset.h"

OXBEL_IMPLEMENT_CLASS(TextAsset)
