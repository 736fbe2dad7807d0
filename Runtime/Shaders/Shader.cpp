#include "Runtime/Shaders/Shader.h"

OXBEL_IMPLEMENT_CLASS(Shader)
