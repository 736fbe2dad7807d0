#include "Runtime/Audio/AudioListener.h"

OXBEL_IMPLEMENT_CLASS(AudioListener)
