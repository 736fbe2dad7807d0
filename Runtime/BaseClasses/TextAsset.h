#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// An asset holding text; owned by its asset file.
OXBEL_SHELL_CLASS(TextAsset, NamedObject)
