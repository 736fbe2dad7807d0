#include "Runtime/Shaders/ScriptMapper.h"

OXBEL_IMPLEMENT_CLASS(ScriptMapper)
