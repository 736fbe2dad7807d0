#include "Runtime/Mono/MonoScript.h"

OXBEL_IMPLEMENT_CLASS(MonoScript)
