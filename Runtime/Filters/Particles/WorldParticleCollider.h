#pragma once
#include "Runtime/BaseClasses/Component.h"

// Makes particles collide with the world; owned by its game object.
OXBEL_SHELL_CLASS(WorldParticleCollider, Component)
