#include "Runtime/Audio/AudioBehaviour.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(AudioBehaviour)
