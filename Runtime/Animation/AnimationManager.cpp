/*
 * Keeps two lists of Animation components and, on each Update, advances every component in the
 * list that matches the time manager's current step to that step's current time. The components
 * link and unlink themselves. The manager only walks the lists, and when it is destroyed it
 * empties both, so that no component stays linked into it.
 */
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(AnimationManager)

AnimationManager::AnimationManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode)
{
}

AnimationManager::~AnimationManager()
{
    ListNode::ClearList(m_FrameAnimations);
    ListNode::ClearList(m_FixedAnimations);
}

template <class TransferFunction> void AnimationManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

void AnimationManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager there is no time to advance to, so no component moves.
    if (!time)
        return;
    double now = time->GetCurTime();
    ListHead& list = time->IsInsideFixedStep() ? m_FixedAnimations : m_FrameAnimations;
    // Each link goes back to the manager's list before its update, so the update may unlink it or others freely.
    ListHead pending;
    ListNode::MoveListBefore(pending, list);
    while (!pending.IsEmptyList())
    {
        ListNode& node = *pending.GetNext();
        ListNode::InsertBefore(list, node);
        static_cast<Animation*>(node.GetData())->UpdateAnimation(now);
    }
}
