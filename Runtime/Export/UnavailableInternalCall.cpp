/*
 * Turns calls to engine functions missing from this build into script exceptions.
 */
#include "Runtime/Export/UnavailableInternalCall.h"

#include "Runtime/Mono/MonoExceptions.h"

void RaiseInternalCallUnavailable(const char* managedName)
{
    RaiseOxbelException("%s is not available in this build", managedName);
}
