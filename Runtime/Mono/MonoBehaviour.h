#pragma once
#include "Runtime/GameCode/Behaviour.h"

// A component whose behaviour is a script class; owned by its game object.
OXBEL_SHELL_CLASS(MonoBehaviour, Behaviour)
