#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// Base of all textures; owned by its asset file.
OXBEL_SHELL_CLASS(Texture, NamedObject)
