#pragma once
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

// Drives every Animation component that has states and is enabled on an active game object: those that animate
// physics in each fixed step, the others once a frame. Components link themselves into one of its two lists.
// Global manager in slot 8; main thread only.
class AnimationManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(AnimationManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(AnimationManager)
public:
    AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~AnimationManager() override;

    // Updates the fixed-step list to the fixed-step time while the time manager is inside a fixed step, else the
    // frame list to the frame time. A component that an update removes before its turn is skipped; one added
    // during the walk waits for the next call. Virtual so that tests of the player loop can stand in for it.
    virtual void Update();

    ListHead& GetFrameAnimations() { return m_FrameAnimations; }
    ListHead& GetFixedAnimations() { return m_FixedAnimations; }

private:
    ListHead m_FrameAnimations;
    ListHead m_FixedAnimations;
};
