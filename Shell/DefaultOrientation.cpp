/*
 * Keeps one optional function pointer for the default orientation, replaced by each
 * SetDefaultOrientationProvider call, and maps default orientations to interface orientation
 * numbers with a fixed switch.
 */
#include "Shell/DefaultOrientation.h"

static int (*gDefaultOrientationProvider)() = nullptr;

void SetDefaultOrientationProvider(int (*provider)())
{
    gDefaultOrientationProvider = provider;
}
int GetDefaultOrientation()
{
    return gDefaultOrientationProvider ? gDefaultOrientationProvider() : 0;
}

int InterfaceOrientationFromDefault(int defaultOrientation)
{
    switch (defaultOrientation)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 3;
    default:
        return 0;
    }
}
