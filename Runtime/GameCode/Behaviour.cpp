#include "Runtime/GameCode/Behaviour.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(Behaviour)
