/*
 * Keeps a small vector of the pointers that are down, each with the platform touch it drives.
 * Begin appends one with a fresh identity and a tap count, and Move and End update it in place.
 * End also records where and when the touch finished before removing it, and each of the three
 * fills the event with the changed touch plus a snapshot of every active touch.
 */
#include "Platform/AppKit/TouchTracker.h"

#include <algorithm>
#include <cmath>

// A new touch continues a tap series when it comes this soon and this close to the previous tap's end.
static const double kMultiTapSeconds = 0.35;
static const float kMultiTapPoints = 25.0F;

TouchTracker::Active* TouchTracker::Find(int64_t pointer)
{
    for (Active& active : m_Active)
        if (active.pointer == pointer)
            return &active;
    return nullptr;
}

void TouchTracker::FillEvent(const Active& changed, AppTouchEvent& event) const
{
    // Only the changed touch moves in this event; every other active touch is reported as
    // stationary, with its previous position equal to its current one.
    event.changed.assign(1, changed.touch);
    event.all.clear();
    for (const Active& active : m_Active)
    {
        AppTouch touch = active.touch;
        if (&active != &changed)
        {
            touch.phase = kAppTouchStationary;
            touch.previousX = touch.x;
            touch.previousY = touch.y;
        }
        event.all.push_back(touch);
    }
}

bool TouchTracker::Begin(int64_t pointer, float x, float y, double time, AppTouchEvent& event)
{
    if (m_Active.size() >= kMaxActiveTouches || Find(pointer))
        return false;
    Active active;
    active.pointer = pointer;
    active.touch.identity = m_NextIdentity++;
    active.touch.phase = kAppTouchBegan;
    active.touch.x = active.touch.previousX = x;
    active.touch.y = active.touch.previousY = y;
    active.touch.timestamp = time;
    // Example: a tap ended at 1.00 s at (100, 100) with count 1. A touch beginning at 1.20 s at
    // (110, 95) is within 0.35 s and within 25 points on both axes, so its count is 2. A negative
    // last end time means no tap has ended yet.
    bool continuesSeries = m_LastEndTime >= 0.0 && time - m_LastEndTime <= kMultiTapSeconds &&
                           std::abs(x - m_LastEndX) <= kMultiTapPoints && std::abs(y - m_LastEndY) <= kMultiTapPoints;
    active.touch.tapCount = continuesSeries ? m_LastTapCount + 1 : 1;
    m_Active.push_back(active);
    // The element inside m_Active is passed rather than the local copy, because FillEvent tells
    // the changed touch apart by its address.
    FillEvent(m_Active.back(), event);
    return true;
}

bool TouchTracker::Move(int64_t pointer, float x, float y, double time, AppTouchEvent& event)
{
    Active* active = Find(pointer);
    if (!active)
        return false;
    active->touch.phase = kAppTouchMoved;
    active->touch.previousX = active->touch.x;
    active->touch.previousY = active->touch.y;
    active->touch.x = x;
    active->touch.y = y;
    active->touch.timestamp = time;
    FillEvent(*active, event);
    return true;
}

bool TouchTracker::End(int64_t pointer, float x, float y, double time, bool isCancelled, AppTouchEvent& event)
{
    Active* active = Find(pointer);
    if (!active)
        return false;
    active->touch.phase = isCancelled ? kAppTouchCancelled : kAppTouchEnded;
    active->touch.previousX = active->touch.x;
    active->touch.previousY = active->touch.y;
    active->touch.x = x;
    active->touch.y = y;
    active->touch.timestamp = time;
    FillEvent(*active, event);
    m_LastEndTime = time;
    m_LastEndX = x;
    m_LastEndY = y;
    m_LastTapCount = active->touch.tapCount;
    // Removed only after the event is filled, so the ending touch still appears in the event's
    // list of all touches.
    Drop(pointer);
    return true;
}

void TouchTracker::Drop(int64_t pointer)
{
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                  [pointer](const Active& active) { return active.pointer == pointer; }),
                   m_Active.end());
}
