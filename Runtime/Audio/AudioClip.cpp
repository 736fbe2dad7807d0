#include "Runtime/Audio/AudioClip.h"

OXBEL_IMPLEMENT_CLASS(AudioClip)
