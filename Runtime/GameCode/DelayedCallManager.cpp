#include "Runtime/GameCode/DelayedCallManager.h"

OXBEL_IMPLEMENT_CLASS(DelayedCallManager)
