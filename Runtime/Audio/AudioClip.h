#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// Sound data; owned by its asset file.
OXBEL_SHELL_CLASS(AudioClip, NamedObject)
