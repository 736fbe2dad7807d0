#include "Runtime/Mono/MonoBehaviour.h"

OXBEL_IMPLEMENT_CLASS(MonoBehaviour)
