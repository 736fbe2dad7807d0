#include "Runtime/BaseClasses/ClassRegistration.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"

// Every class of this area, by class ID. Animation installs the clips' user notification; its cleanup drops the
// layouts cached for binding.
void RegisterAnimationClasses()
{
    RegisterClassCallbacks(ClassID(Animation), &Animation::RegisterClassAndBase, &Animation::InitializeClass,
                           &ClearCurveBindingCache);
    RegisterClassCallbacks(ClassID(AnimationClip), &AnimationClip::RegisterClassAndBase, nullptr, nullptr);
    RegisterClassCallbacks(ClassID(AnimationManager), &AnimationManager::RegisterClassAndBase, nullptr, nullptr);
}
