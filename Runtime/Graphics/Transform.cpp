#include "Runtime/Graphics/Transform.h"

OXBEL_IMPLEMENT_CLASS(Transform)
