#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

// The registry is process-wide and built once, as at engine start-up. extraRegistration (called once,
// before the registry is initialised) adds test classes.
inline void EnsureClassesRegistered(void (*extraRegistration)() = nullptr)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    if (extraRegistration)
        extraRegistration();
    InitializeClassRegistry();
}
