#pragma once
#include "Runtime/BaseClasses/Component.h"

// Base of the joints between rigid bodies; owned by its game object.
OXBEL_SHELL_CLASS(Joint, Component)
