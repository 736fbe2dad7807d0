#include "Runtime/BaseClasses/NotificationManager.h"

OXBEL_IMPLEMENT_CLASS(NotificationManager)
