#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterMonoClasses()
{
    RegisterClassCallbacks(ClassID(MonoBehaviour), &MonoBehaviour::RegisterClassAndBase,
                           &MonoBehaviour::InitializeClass, &MonoBehaviour::CleanupClass);
    RegisterClassCallbacks(ClassID(MonoManager), &MonoManager::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(MonoScript), &MonoScript::RegisterClassAndBase, nullptr, nullptr);
}
