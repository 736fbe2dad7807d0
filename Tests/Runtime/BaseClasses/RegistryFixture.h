#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

// The registry is process-wide and built once, as at engine start-up.
inline void EnsureClassesRegistered()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    InitializeClassRegistry();
}
