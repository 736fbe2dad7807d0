#pragma once
#include "Runtime/BaseClasses/Component.h"

// Base of the components that draw; owned by its game object.
OXBEL_SHELL_CLASS(Renderer, Component)
