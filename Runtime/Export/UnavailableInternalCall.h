#pragma once

// Stand-ins for internal calls whose engine side does not exist in this build yet.

// Raises OxbelException "<managed name> is not available in this build" into the calling script.
[[noreturn]] void RaiseInternalCallUnavailable(const char* managedName);

// A stand-in that raises: it never returns, so the arguments the runtime passes do not matter.
#define OXBEL_UNAVAILABLE_INTERNAL_CALL(function, managedName)                                                         \
    [[noreturn]] void function()                                                                                       \
    {                                                                                                                  \
        RaiseInternalCallUnavailable(managedName);                                                                     \
    }
