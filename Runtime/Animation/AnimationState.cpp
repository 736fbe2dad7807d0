/*
 * Plays one clip for an Animation component. It keeps an unwrapped time in m_Time, that time
 * wrapped into the clip's range by the wrap mode, a blend weight that fades toward a target, and
 * the position of the next clip event to fire. Init links the state into the clip's user list, and
 * OnClipChanged uses that list to refresh or detach it. UpdateAnimation takes the global time,
 * advances and wraps the local time while firing the events it passes, then steps the fade, which
 * may stop the state. m_EventIndex carries the event position across calls: -10 makes FireEvents
 * search again from the wrapped time, and -20 means no event lies ahead.
 */
#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/ManagedWrapper.h"

namespace
{
// Wraps x into [0, length), also for negative x: Repeat(-1, 4) = -1 - floor(-0.25) * 4 = 3. A
// length of 0 divides by zero, so callers check for it first.
float Repeat(float x, float length)
{
    return x - std::floor(x / length) * length;
}

// Runs from 0 up to length and back down in each 2 * length: PingPong(5, 4) = 4 - |Repeat(5, 8) -
// 4| = 3.
float PingPong(float x, float length)
{
    return length - std::fabs(Repeat(x, length * 2.0F) - length);
}

// A fade runs at least this fast, so that a zero-length fade ends at once.
constexpr float kMinimumFadeSpeed = 0.0001F;
// This speed is positive even when the target lies below the weight; the fade still ends on the
// next update, because the weight is then already past the target.
constexpr float kImmediateFadeSpeed = 1000.0F;
} // namespace

// The user node carries the state itself, which OnClipChanged casts back from the node.
AnimationState::AnimationState() : m_UserNode(this) {}

AnimationState::~AnimationState()
{
    ReleaseCurves();
    // Leaving the clip's user list keeps a later clip change from reaching a freed state.
    ListNode::RemoveFromList(m_UserNode);
    // A script still holding the wrapper sees a dead state.
    if (m_ScriptHandle != 0)
        ReleaseTrackedReference(this);
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    m_IsClone = isClone;
    m_Clip = clip;
    m_HasEvents = false;
    if (clip)
    {
        m_ClipRange = clip->GetRange();
        ListNode::InsertBefore(clip->GetUsers(), m_UserNode);
        m_Name = name;
        m_HasEvents = !clip->GetEvents().empty();
    }
    m_EventIndex = -10;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Weight = 0.0F;
    m_AutoFadeOutLength = 0.0F;
    m_WrappedTime = 0.0F;
    m_Enabled = m_Fading = m_StopWhenFaded = m_AutoFadeOutStarted = m_AutoDestroy = m_DestroyPending = false;
    // The wrap mode goes in before the time, so that SetTime wraps with the new mode.
    SetWrapMode(wrapMode);
    SetTime(0.0F);
    m_DirtyFlags = kRebindDirty | kResortDirty;
}

float AnimationState::WrapTime(float t, std::pair<float, float> range, int mode)
{
    auto [start, stop] = range;
    // Times inside [start, stop) pass unchanged, and stop itself wraps. With range (1, 3) and t =
    // 4.5, loop gives 1 + Repeat(3.5, 2) = 2.5, ping-pong gives 1 + PingPong(3.5, 2) = 1.5, and
    // once and hold give 3.
    if (start <= t && t < stop)
        return t;
    float length = stop - start;
    switch (mode)
    {
    case kWrapLoop:
        // A clip of no length has nowhere to wrap to (the repeat would divide by 0).
        return length > 0.0F ? start + Repeat(t - start, length) : start;
    case kWrapOnce:
    case kWrapHold:
        return t >= stop ? stop : start;
    case kWrapPingPong:
        return length > 0.0F ? start + PingPong(t - start, length) : start;
    default:
        return t;
    }
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time, m_ClipRange, m_WrapMode);
    // A new time invalidates the event position, so the next FireEvents searches from here instead
    // of going on from the old index.
    m_EventIndex = -10;
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time), m_ClipRange, m_WrapMode);
    UpdateStopTime();
}

void AnimationState::UpdateStopTime()
{
    // Only default and once end by themselves; the infinite stop time of the other modes never
    // starts an auto fade-out.
    m_StopTime = m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce ? m_ClipRange.second
                                                                       : std::numeric_limits<float>::infinity();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Stamping the global time on enabling keeps the disabled span from arriving as one large step
    // at the next update.
    if (enabled && !m_Enabled)
        if (TimeManager* time = GetTimeManagerPtr())
            m_LastGlobalTime = time->GetCurTime();
    m_Enabled = enabled;
}

void AnimationState::SetupFade(float target, float length, bool stopWhenFaded)
{
    // The speed is weight per second: from 0.2 to target 1 over 0.5 s gives 1.6. Fades of 0.001 s
    // or less use the difference times 1000. A running fade to the same target that is already
    // faster keeps its speed.
    float speed = static_cast<double>(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * 1000.0F;
    bool fasterFadeToSameTarget =
        m_Fading && std::fabs(m_FadeTarget - target) < 0.0001F && std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!fasterFadeToSameTarget)
        m_FadeSpeed = speed;
    m_FadeTarget = target;
    m_Fading = true;
    m_StopWhenFaded = stopWhenFaded;
    m_AutoFadeOutStarted = false;
    if (std::fabs(m_FadeSpeed) < kMinimumFadeSpeed)
        m_FadeSpeed = kImmediateFadeSpeed;
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_StopWhenFaded = stopWhenFaded;
    m_Fading = false;
    m_AutoFadeOutStarted = false;
}

void AnimationState::Stop()
{
    if (m_Enabled && m_AutoDestroy)
        m_DestroyPending = true;
    m_Enabled = false;
    SetTime(0.0F);
    m_Fading = false;
    m_StopWhenFaded = false;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool stopsByItself = m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce;
    // Default and once start fading out once the time passes the stop time minus the fade length:
    // stop 2 and length 0.3 start the fade after 1.7.
    if (!m_AutoFadeOutStarted && stopsByItself && m_Time > static_cast<double>(m_StopTime - m_AutoFadeOutLength))
    {
        SetupFade(0.0F, m_AutoFadeOutLength, true);
        m_AutoFadeOutStarted = true;
    }
    if (!m_Fading)
        return false;
    m_Weight += deltaTime * m_FadeSpeed;
    bool ended = m_FadeSpeed > 0.0F ? m_Weight > m_FadeTarget : m_Weight < m_FadeTarget;
    if (!ended)
        return false;
    m_Weight = m_FadeTarget;
    m_Fading = false;
    m_AutoFadeOutStarted = false;
    if (!m_StopWhenFaded)
        return false;
    // The wrapped time is kept before Stop resets it, so that SetupUnstoppedState can swap it back
    // in.
    m_StoppedWrappedTime = m_WrappedTime;
    Stop();
    return true;
}

AnimationState::UpdateResult AnimationState::UpdateAnimation(double globalTime, Animation& owner)
{
    float deltaTime = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    if (deltaTime != 0.0F)
    {
        float old = m_WrappedTime;
        float local = old + deltaTime;
        double previousTime = m_Time;
        m_Time += deltaTime;
        auto [start, stop] = m_ClipRange;
        bool ownerDestroyed = false;
        float wrapped = local;
        switch (m_WrapMode)
        {
        case kWrapLoop:
            wrapped = AdvanceLoop(local, previousTime, owner, ownerDestroyed);
            break;
        case kWrapOnce:
        case kWrapHold:
            // Once and hold clamp the unwrapped time, yet fire events up to it, even past the
            // clip's end.
            wrapped = static_cast<float>(std::clamp(m_Time, static_cast<double>(start), static_cast<double>(stop)));
            if (m_HasEvents)
                FireEvents(static_cast<float>(m_Time), true, owner, ownerDestroyed);
            break;
        case kWrapDefault:
            if (m_HasEvents)
                FireEvents(local, true, owner, ownerDestroyed);
            break;
        default:
            wrapped = AdvancePingPong(local, previousTime, owner, ownerDestroyed);
            break;
        }
        // A destroyed owner took this state with it, so nothing more of it is touched.
        if (ownerDestroyed)
            return UpdateResult::OwnerDestroyed;
        // An event function that set the time keeps what it set.
        if (m_WrappedTime == old)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(deltaTime) ? UpdateResult::Stopped : UpdateResult::Playing;
}

float AnimationState::AdvanceLoop(float local, double, Animation& owner, bool& ownerDestroyed)
{
    auto [start, stop] = m_ClipRange;
    if (local < stop)
    {
        if (m_HasEvents)
            FireEvents(local, true, owner, ownerDestroyed);
        return local;
    }
    double length = static_cast<double>(stop) - start;
    double offset = m_Time - start;
    // The wrap uses the unwrapped double time, so several loops in one step still land right:
    // range (0, 2) and m_Time 5.5 give 5.5 - 2 * 2 = 1.5. Events fire up to the end, and then from
    // the first event to the wrapped time, but only if no function moved the time or destroyed the
    // owner.
    float wrapped = length > 0.0 ? static_cast<float>(start + (offset - std::floor(offset / length) * length)) : start;
    if (m_HasEvents && FireEvents(stop, true, owner, ownerDestroyed))
    {
        m_EventIndex = 0;
        FireEvents(wrapped, true, owner, ownerDestroyed);
    }
    return wrapped;
}

// Only one turn per update is looked at: the events up to the turning point, then back from it.
float AnimationState::AdvancePingPong(float, double previousTime, Animation& owner, bool& ownerDestroyed)
{
    auto [start, stop] = m_ClipRange;
    float length = stop - start;
    if (length <= 0.0F)
        return start;
    float wrapped = start + PingPong(static_cast<float>(m_Time) - start, length);
    if (!m_HasEvents)
        return wrapped;
    // Each half period is one direction, even halves forward and odd halves backward. With range
    // (0, 2), previous 1.5 and now 2.5, the halves are 0 and 1: events fire forward up to 2, then
    // backward from the last event to 1.5.
    float halfBefore = std::floor(static_cast<float>((previousTime - start) / length));
    float halfAfter = std::floor(static_cast<float>((m_Time - start) / length));
    bool forward = std::fmod(halfAfter, 2.0F) == 0.0F;
    if (halfBefore == halfAfter)
    {
        FireEvents(wrapped, forward, owner, ownerDestroyed);
        return wrapped;
    }
    const AnimationClip::Events& events = m_Clip->GetEvents();
    int count = static_cast<int>(events.size());
    // An event lying exactly on the turning point has already fired, so the restart index skips
    // it.
    if (forward)
        FireEventsAcrossTurn(start, false, events.front().time == start ? 1 : 0, wrapped, owner, ownerDestroyed);
    else
        FireEventsAcrossTurn(stop, true, events.back().time == stop ? count - 2 : count - 1, wrapped, owner,
                             ownerDestroyed);
    return wrapped;
}

bool AnimationState::FireEventsAcrossTurn(float turnTime, bool forward, int restartIndex, float endTime,
                                          Animation& owner, bool& ownerDestroyed)
{
    // The return pass runs only when the first pass reached the turn with the clip present and the
    // event position untouched.
    if (!FireEvents(turnTime, forward, owner, ownerDestroyed))
        return false;
    m_EventIndex = restartIndex;
    return FireEvents(endTime, !forward, owner, ownerDestroyed);
}

bool AnimationState::FireEvents(float endTime, bool forward, Animation& owner, bool& ownerDestroyed)
{
    if (!m_Clip)
        return false;
    // Forward, the search takes the first event at or after the wrapped time; backward, the last
    // one at or before it.
    if (m_EventIndex == -10)
    {
        const AnimationClip::Events& events = m_Clip->GetEvents();
        m_EventIndex = -20;
        if (forward)
        {
            for (size_t i = 0; i < events.size() && m_EventIndex == -20; ++i)
                if (events[i].time >= m_WrappedTime)
                    m_EventIndex = static_cast<int>(i);
        }
        else
        {
            for (size_t i = events.size(); i > 0 && m_EventIndex == -20; --i)
                if (events[i - 1].time <= m_WrappedTime)
                    m_EventIndex = static_cast<int>(i - 1);
        }
    }
    // The clip is looked at again after every call: an event function may have destroyed or reloaded it.
    while (m_Clip && m_EventIndex >= 0 && m_EventIndex < static_cast<int>(m_Clip->GetEvents().size()))
    {
        AnimationEvent& event = m_Clip->GetEvents()[static_cast<size_t>(m_EventIndex)];
        // An event exactly at endTime fires, and the first event beyond it stays as the position
        // for the next call. With events at 0.5, 1 and 1.5, wrapped time 0.7 and forward to 1.2,
        // the search picks index 1, that event fires, and the one at 1.5 stops the walk at index
        // 2.
        if (forward ? event.time > endTime : event.time < endTime)
            return true;
        if (!FireAnimationEvent(event, *this, owner))
        {
            ownerDestroyed = true;
            return false;
        }
        // A function that set the time or stopped the state left the index negative, so the walk
        // ends here and the next call searches anew.
        if (m_EventIndex < 0)
            return false;
        m_EventIndex += forward ? 1 : -1;
    }
    return m_Clip != nullptr;
}

void AnimationState::SetupUnstoppedState()
{
    // Swaps in the wrapped time saved on stopping and enables the state with a weight just above
    // zero. CleanupUnstoppedState must follow, because its second swap is what puts both times
    // back.
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_SavedWeight = m_Weight;
    m_Weight = 0.0001001F;
    m_Enabled = true;
}

void AnimationState::CleanupUnstoppedState()
{
    std::swap(m_WrappedTime, m_StoppedWrappedTime);
    m_Weight = m_SavedWeight;
    m_Enabled = false;
}

void AnimationState::AllocateCurves(int count)
{
    // Makes a new shared set of count null slots; any holder of the old set keeps that set.
    m_Curves = std::make_shared<CurveSlots>(static_cast<size_t>(count), nullptr);
}

void AnimationState::OnClipChanged(AnimationClip* clip, ListHead& users)
{
    for (ListNode* node = users.GetNext(); node != &users; node = node->GetNext())
    {
        AnimationState& state = *static_cast<AnimationState*>(node->GetData());
        if (clip)
        {
            state.m_ClipRange = clip->GetRange();
            state.m_HasEvents = !clip->GetEvents().empty();
        }
        else
        {
            state.m_Clip = nullptr;
            state.m_HasEvents = false;
        }
        state.m_DirtyFlags |= kRebindDirty;
    }
    // Each user state has taken the new range and event flag, or lost the clip, and needs
    // rebinding. With the clip gone, its user list is emptied so that no node refers to it.
    if (!clip)
        ListNode::ClearList(users);
}
