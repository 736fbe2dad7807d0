#pragma once
#include "Runtime/BaseClasses/Component.h"

// Moves and colours particles over their lifetime; owned by its game object.
OXBEL_SHELL_CLASS(ParticleAnimator, Component)
