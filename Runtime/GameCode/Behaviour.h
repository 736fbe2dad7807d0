#pragma once
#include "Runtime/BaseClasses/Component.h"

// A component that can be enabled and disabled and joins the update lists.
OXBEL_SHELL_CLASS(Behaviour, Component)
