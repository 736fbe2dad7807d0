#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// The list of assets to load ahead of a level; owned by its asset file.
OXBEL_SHELL_CLASS(PreloadData, NamedObject)
