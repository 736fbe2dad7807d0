#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterInputClasses()
{
    RegisterClassCallbacks(ClassID(InputManager), &InputManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(TimeManager), &TimeManager::RegisterClassAndBase, nullptr, nullptr);
}
