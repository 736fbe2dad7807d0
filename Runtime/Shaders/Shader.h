#pragma once
#include "Runtime/BaseClasses/TextAsset.h"

// A shader parsed from its source text; owned by its asset file.
OXBEL_SHELL_CLASS(Shader, TextAsset)
