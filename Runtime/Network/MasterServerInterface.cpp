#include "Runtime/Network/MasterServerInterface.h"

OXBEL_IMPLEMENT_CLASS(MasterServerInterface)
