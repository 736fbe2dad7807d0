#pragma once
#include "Runtime/GameCode/Behaviour.h"

// Synchronises its observed component over the network; owned by its game object.
OXBEL_SHELL_CLASS(NetworkView, Behaviour)
