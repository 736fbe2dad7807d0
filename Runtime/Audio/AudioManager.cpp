#include "Runtime/Audio/AudioManager.h"

OXBEL_IMPLEMENT_CLASS(AudioManager)
