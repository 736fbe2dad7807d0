#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// A bundle of assets reachable by name; owned by its asset file.
OXBEL_SHELL_CLASS(AssetBundle, NamedObject)
