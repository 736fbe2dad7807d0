#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// A font texture with its glyph table; owned by its asset file.
OXBEL_SHELL_CLASS(Font, NamedObject)
