#include "Runtime/Network/NetworkManager.h"

OXBEL_IMPLEMENT_CLASS(NetworkManager)
