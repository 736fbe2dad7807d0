/*
 * Passes the device services' documents and caches paths through unchanged.
 */
#include "Runtime/Utilities/UserFolders.h"

#include "PlatformDependent/Player/DeviceServices.h"

std::string GetDocumentsFolder()
{
    return GetDocumentsPath();
}

std::string GetCachesFolder()
{
    return GetCachesPath();
}
