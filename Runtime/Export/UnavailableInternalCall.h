#pragma once

// Stand-ins for internal calls whose engine side does not exist in this build yet.

// Raises OxbelException "<managed name> is not available in this build" into the calling script.
[[noreturn]] void RaiseInternalCallUnavailable(const char* managedName);

// A stand-in that raises: it never returns, so the arguments the runtime passes do not matter.
#define OXBEL_UNAVAILABLE_INTERNAL_CALL(function, managedName) \
    [[noreturn]] void function()                               \
    {                                                          \
        RaiseInternalCallUnavailable(managedName);             \
    }

// A stand-in for a release call (cleanup, destroy): finalizers call these, where raising would take the
// finalizer thread down; nothing was created by the stand-ins, so there is nothing to release.
#define OXBEL_RELEASE_INTERNAL_CALL_STUB(function) \
    void function()                                \
    {                                              \
    }
