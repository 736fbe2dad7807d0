#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// A shader with its property values; owned by its asset file.
OXBEL_SHELL_CLASS(Material, NamedObject)
