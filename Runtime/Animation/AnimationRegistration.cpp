#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"

// Every class of this area, by class ID. Init and cleanup callbacks are added here as classes need them.
void RegisterAnimationClasses()
{
    RegisterClassCallbacks(ClassID(Animation), &Animation::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AnimationClip), &AnimationClip::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AnimationManager), &AnimationManager::RegisterClassAndBase, nullptr, nullptr);
}
