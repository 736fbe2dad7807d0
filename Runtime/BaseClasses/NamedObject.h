#pragma once
#include "Runtime/BaseClasses/EditorExtension.h"

// Base of assets that carry a name.
OXBEL_SHELL_CLASS(NamedObject, EditorExtension)
