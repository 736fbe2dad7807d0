#include "Runtime/Utilities/SystemInfo.h"

int GetProcessorCount()
{
    return 1;
}

int GetSystemLanguage()
{
    return 40;
}
