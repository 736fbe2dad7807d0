#include "Runtime/Dynamics/CharacterController.h"

OXBEL_IMPLEMENT_CLASS(CharacterController)
