#include "Runtime/Network/NetworkView.h"

OXBEL_IMPLEMENT_CLASS(NetworkView)
