// Implements the animation component. It lazily builds one AnimationState per referenced clip on
// the first lookup, and plays or blends them by setting weights, fades and enable flags. Clones of
// states can be queued to start later. The manager's frame or fixed list drives UpdateAnimation,
// which advances every enabled state, deletes states marked for destruction, starts queued clones
// once nothing plays, and then samples. Dirty flags gathered from the states accumulate in
// m_DirtyFlags.
#define OXBEL_LOG_FILE "Runtime/Animation/Animation"
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Animation)

namespace
{
double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the time is 0, so states built that early start at time 0.
    return time ? time->GetCurTime() : 0.0;
}
} // namespace

Animation::Animation(BaseAllocator* allocator, ObjectCreationMode mode)
    : Behaviour(allocator, mode), m_ManagerNode(this)
{
}

Animation::~Animation()
{
    ClearCullingRenderers();
    for (AnimationState* state : m_AnimationStates)
        delete state;
    m_AnimationStates.clear();
    CleanupBoundCurves();
    // Unlinked so that no manager list keeps a pointer to the destroyed component.
    ListNode::RemoveFromList(m_ManagerNode);
}

void Animation::InitializeClass()
{
    AnimationClip::SetUsersCallback(&AnimationState::OnClipChanged);
}

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Transfer(m_AnimateOnlyIfVisible, "m_AnimateOnlyIfVisible");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

// ---- Life cycle and manager lists ----

void Animation::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // States that already exist get culling set up again after a load.
    if (!m_AnimationStates.empty())
        SetupCulling();
    // Autoplay runs only for these load modes, and only when the component is active and in play
    // mode.
    bool loadedOrCreated = (mode & (kDidLoadFromMainThread | kDidLoadCreated | kDidLoadActivated)) != 0;
    if (m_PlayAutomatically && loadedOrCreated && IsActive() && IsPlayMode())
        PlayDefault(kPlayDefault);
}

// Like every behaviour it leaves the update lists; AddToManager puts it back once it is active again.
void Animation::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // A level load leaves playing states and bound curves as they are.
    if (mode == kDeactivateLevelLoad)
        return;
    StopAll();
    CleanupBoundCurves();
}

// Disabled, inactive, culled components and those without states are not updated at all.
void Animation::AddToManager()
{
    // Unlinking first means repeated calls never link the node twice, and a change of
    // m_AnimatePhysics moves the node to the other list.
    ListNode::RemoveFromList(m_ManagerNode);
    AnimationManager* manager = GetAnimationManagerPtr();
    bool culled = m_AnimateOnlyIfVisible && !m_Visible;
    if (!manager || !GetEnabled() || !IsActive() || culled || m_AnimationStates.empty())
        return;
    ListNode::InsertBefore(m_AnimatePhysics ? manager->GetFixedAnimations() : manager->GetFrameAnimations(),
                           m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    ListNode::RemoveFromList(m_ManagerNode);
}

// ---- States ----

void Animation::SetClips(const std::vector<AnimationClip*>& clips)
{
    // Only the clip references change. States that already exist are kept, since
    // BuildAnimationStates builds only while there are none.
    m_Animations.assign(clips.begin(), clips.end());
}

void Animation::SetDefaultClip(AnimationClip* clip)
{
    m_Animation = clip;
}

AnimationClip* Animation::GetDefaultClip() const
{
    return m_Animation.Get();
}

void Animation::BuildAnimationStates()
{
    // States are built once: nothing happens while any state exists or when no clips are listed.
    if (!m_AnimationStates.empty() || m_Animations.empty())
        return;
    double now = CurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
        // Null references are skipped, so there can be fewer states than entries in m_Animations.
        if (!clip)
            continue;
        AnimationState* state = new AnimationState();
        // Each state is named after its clip. The clip's own wrap mode wins, and 0 falls back to
        // the component's wrap mode.
        state->Init(clip->GetName(), clip, now, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_AnimationStates.push_back(state);
    }
    SetupCulling();
    // New states need their curves bound, and now that states exist, the component can enter a
    // manager list.
    m_DirtyFlags |= AnimationState::kRebindDirty;
    AddToManager();
}

AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateWithClip(const AnimationClip* clip)
{
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return static_cast<int>(m_AnimationStates.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    // Out-of-range indices, negative ones included, give null.
    if (index < 0 || index >= static_cast<int>(m_AnimationStates.size()))
        return nullptr;
    return m_AnimationStates[static_cast<size_t>(index)];
}

bool Animation::IsAttached(const AnimationState& state) const
{
    for (const AnimationState* own : m_AnimationStates)
        if (own == &state)
            return true;
    return false;
}

void Animation::ReportNotFound(const std::string& name, int line)
{
    ReportLogMessageString(Format("The animation state %s could not be played because it couldn't be found!\nPlease "
                                  "attach an animation clip with the name '%s' or call this function only for "
                                  "existing animations.",
                                  name.c_str(), name.c_str()),
                           0, OXBEL_LOG_FILE, line, kLogModeError, GetInstanceID());
}

void Animation::ReportNotAttached(const AnimationState& state, int line)
{
    ReportLogMessageString(Format("The animation state %s could not be played because it is not attached to the "
                                  "animation component!\nYou have to provide an animation state that is attached to "
                                  "the same animation component.",
                                  state.GetName().c_str()),
                           0, OXBEL_LOG_FILE, line, kLogModeError, GetInstanceID());
}

// A clone borrows its source's curve slots until the next rebind; the slots are shared, so they live as long as
// any state uses them.
AnimationState* Animation::CloneState(AnimationState& state)
{
    // Only states of this component can be cloned; otherwise the result is null.
    if (!IsAttached(state))
        return nullptr;
    AnimationState* clone = new AnimationState();
    // The clone starts at the current time and records its parent's name so that IsPlaying can
    // find it.
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), CurrentTime(), state.GetWrapMode(), true);
    clone->SetParentName(state.GetName());
    clone->ShareCurvesWith(state);
    // The clone's own flags are cleared, so the shared curves are not rebound; the component is
    // flagged kResortDirty instead.
    clone->ClearDirtyFlags();
    m_AnimationStates.push_back(clone);
    m_DirtyFlags |= AnimationState::kResortDirty;
    return clone;
}

void Animation::CrossFade(AnimationState& state, float fadeLength, int, bool stopQueued)
{
    // A fade length of 0.001 or less counts as immediate: the target gets full weight at once, and
    // every other state is stopped with weight 0.
    bool fades = fadeLength > 0.001F;
    bool attached = false;
    for (AnimationState* other : m_AnimationStates)
    {
        if (other == &state)
        {
            attached = true;
            other->SetEnabled(true);
            if (fades)
                other->SetupFade(1.0F, fadeLength, false);
            else
                other->SetWeightImmediate(1.0F, false);
            other->SetAutoFadeOutLength(fadeLength);
        }
        else if (fades)
            other->SetupFade(0.0F, fadeLength, true);
        else
        {
            other->Stop();
            other->SetWeight(0.0F);
        }
    }
    // With stopQueued, every pending queued clone is stopped and marked for destruction, so the
    // next update deletes it.
    if (stopQueued)
    {
        for (const QueuedAnimation& queued : m_Queued)
        {
            queued.state->Stop();
            queued.state->SetAutoDestroy(true);
            queued.state->SetDestroyPending();
        }
        m_Queued.clear();
    }
    // Every other state has already been faded or stopped by the time an unattached state is
    // reported.
    if (!attached)
        ReportNotAttached(state, 500);
}

AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, bool playNow, int playMode)
{
    // The state passed in is never played here, only a clone of it, so one clip can be queued
    // several times.
    AnimationState* clone = CloneState(state);
    if (!clone)
    {
        ReportNotAttached(state, 508);
        return nullptr;
    }
    clone->SetAutoDestroy(true);
    // playNow crossfades at once and empties the queue. Otherwise the clone waits until
    // StartQueuedAnimations finds no enabled state.
    if (playNow)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back({playMode, fadeLength, clone});
    return clone;
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        Blend(*state, targetWeight, fadeLength);
    else
        ReportNotFound(name, 397);
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!IsAttached(state))
    {
        ReportNotAttached(state, 438);
        return;
    }
    state.SetEnabled(true);
    // Unlike CrossFade, this leaves the other states as they are, so several states can blend
    // together.
    state.SetupFade(targetWeight, fadeLength, false);
    state.SetAutoFadeOutLength(fadeLength);
}

void Animation::Play(const std::string& name, int playMode)
{
    AnimationState* state = GetState(name);
    if (!state)
        ReportNotFound(name, playMode == kPlayQueued ? 414 : 405);
    else
        Play(*state, playMode);
}

void Animation::Play(AnimationState& state, int playMode)
{
    // Both paths end in CrossFade with length 0, which stops every other state. CrossFade does not
    // read the play mode.
    if (playMode == kPlayQueued)
        QueueCrossFade(state, 0.0F, false, kPlayStopOthers);
    else
        CrossFade(state, 0.0F, playMode, true);
}

bool Animation::PlayDefault(int playMode)
{
    AnimationClip* clip = m_Animation.Get();
    // Returns false without a default clip, or when no state uses that clip; only the second case
    // is logged.
    if (!clip)
        return false;
    AnimationState* state = FindStateWithClip(clip);
    if (!state)
    {
        ReportLogMessage("Default clip could not be found in attached animations list.", 0, OXBEL_LOG_FILE, 384,
                         kLogModeLog, GetInstanceID());
        return false;
    }
    Play(*state, playMode);
    return true;
}

bool Animation::IsPlaying(const std::string& name)
{
    // A state counts as playing while it is enabled, and an enabled clone counts for its parent's
    // name.
    if (AnimationState* state = GetState(name); state && state->GetEnabled())
        return true;
    for (AnimationState* state : m_AnimationStates)
        if (state->IsClone() && state->GetEnabled() && state->GetParentName() == name)
            return true;
    return false;
}

// Clones that were queued but never started are marked for deletion too, so they do not stay in the list.
void Animation::StopAll()
{
    for (AnimationState* state : m_AnimationStates)
        state->Stop();
    for (const QueuedAnimation& queued : m_Queued)
        queued.state->SetDestroyPending();
    m_Queued.clear();
}

// ---- Update ----

void Animation::DeleteStateAt(size_t index)
{
    // Erasing shifts the later states down, so the caller must not advance its index after this
    // call.
    delete m_AnimationStates[index];
    m_AnimationStates.erase(m_AnimationStates.begin() + static_cast<std::ptrdiff_t>(index));
    // The active table may name the deleted state. Curve slots it shared with clones stay alive with them.
    m_DirtyFlags |= AnimationState::kResortDirty;
    m_ActiveStateCount = 0;
}

bool Animation::StartQueuedAnimations()
{
    bool started = false;
    for (size_t i = 0; i < m_Queued.size();)
    {
        // Queued clones start only while no state is enabled. The clone just started is enabled,
        // so this check normally ends the loop after one start.
        for (AnimationState* state : m_AnimationStates)
            if (state->GetEnabled())
                return started;
        QueuedAnimation queued = m_Queued[i];
        // i stays 0, so each start takes the front entry of the queue.
        m_Queued.erase(m_Queued.begin() + static_cast<std::ptrdiff_t>(i));
        // false keeps the rest of the queue waiting.
        CrossFade(*queued.state, queued.fadeLength, queued.playMode, false);
        started = true;
    }
    return started;
}

// States are walked by index with the length read at every step: event functions may add clones (visited in the
// same walk) or stop them (deleted when the walk reaches them, never during their own update).
void Animation::UpdateAnimation(double globalTime)
{
    const int instanceID = GetInstanceID();
    bool needsBlend = false;
    // States that stopped in this update are collected, so the final sample can run with them set
    // up as unstopped and clean them up afterwards.
    std::vector<AnimationState*> stopped;
    for (size_t i = 0; i < m_AnimationStates.size();)
    {
        AnimationState* state = m_AnimationStates[i];
        if (state->GetEnabled())
        {
            AnimationState::UpdateResult result = state->UpdateAnimation(globalTime, *this);
            // An event function destroyed the component, so no member may be touched from here on.
            if (result == AnimationState::UpdateResult::OwnerDestroyed)
                return;
            // Stopped states that are about to be deleted are not collected.
            if (result == AnimationState::UpdateResult::Stopped && !state->IsDestroyPending())
                stopped.push_back(state);
        }
        // Only enabled states with a clip and a weight above the threshold call for a blend.
        if (state->GetClip() && state->GetEnabled() && state->GetWeight() > kBlendWeightThreshold)
            needsBlend = true;
        m_DirtyFlags |= state->GetDirtyFlags();
        state->ClearDirtyFlags();
        if (state->IsDestroyPending())
        {
            // Removed from stopped before deletion, so the list never holds a deleted state.
            std::erase(stopped, state);
            DeleteStateAt(i);
        }
        else
            ++i;
    }
    // The instance ID lookup checks, without touching any member, whether an event destroyed the
    // component during the walk.
    if (InstanceIDToObject(instanceID) != this)
        return;
    // StartQueuedAnimations is called first, so the || never skips it, and starting a clone also
    // calls for a sample.
    needsBlend = StartQueuedAnimations() || needsBlend;
    if (!stopped.empty())
    {
        for (AnimationState* state : stopped)
            state->SetupUnstoppedState();
        // One sample covers both the blended states and the states that just stopped.
        SampleInternal();
        for (AnimationState* state : stopped)
            state->CleanupUnstoppedState();
    }
    else if (needsBlend)
        SampleInternal();
}
