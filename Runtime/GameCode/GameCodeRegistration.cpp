#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterGameCodeClasses()
{
    RegisterClassCallbacks(ClassID(Behaviour), &Behaviour::RegisterClassAndBase, &Behaviour::InitializeClass,
                           &Behaviour::CleanupClass);
    RegisterClassCallbacks(ClassID(DelayedCallManager), &DelayedCallManager::RegisterClassAndBase, nullptr, nullptr);
}
