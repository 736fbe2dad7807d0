#include "Runtime/Audio/AudioSource.h"

OXBEL_IMPLEMENT_CLASS(AudioSource)
