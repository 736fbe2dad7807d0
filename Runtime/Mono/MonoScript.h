#pragma once
#include "Runtime/BaseClasses/TextAsset.h"

// Names a script class in a script assembly; owned by its asset file.
OXBEL_SHELL_CLASS(MonoScript, TextAsset)
