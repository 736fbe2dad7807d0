#pragma once
#include "Runtime/BaseClasses/Component.h"

// Base of the particle emitters; owned by its game object.
OXBEL_SHELL_CLASS(ParticleEmitter, Component)
