#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/AppKit/AppTouch.h"

// Turns pointer down, move and up reports (mouse buttons, fingers, scripted touches; each source names its
// pointers with its own numbers) into platform touches with stable identities and tap counts. Like a touch
// screen it follows at most kMaxActiveTouches pointers at once: one going down beyond that is ignored, with
// its moves and its end, so the work per report stays bounded whatever a device or an event script sends.
// Main thread.
class TouchTracker
{
public:
    // As many as the engine's touch table holds.
    static constexpr size_t kMaxActiveTouches = 16;

    // Each fills event and returns true when the report changed a touch: a down for a pointer that is already
    // down or while kMaxActiveTouches are, or a move or up for one that is not followed, changes nothing.
    bool Begin(int64_t pointer, float x, float y, double time, AppTouchEvent& event);
    bool Move(int64_t pointer, float x, float y, double time, AppTouchEvent& event);
    bool End(int64_t pointer, float x, float y, double time, bool isCancelled, AppTouchEvent& event);
    // Forgets a pointer without any event, as a platform that loses a touch does.
    void Drop(int64_t pointer);

    size_t GetActiveCount() const { return m_Active.size(); }

private:
    struct Active
    {
        int64_t pointer;
        AppTouch touch;
    };
    Active* Find(int64_t pointer);
    void FillEvent(const Active& changed, AppTouchEvent& event) const;

    std::vector<Active> m_Active;
    uintptr_t m_NextIdentity = 1;
    // The last ended touch, for counting repeated taps.
    double m_LastEndTime = -1.0;
    float m_LastEndX = 0.0F;
    float m_LastEndY = 0.0F;
    int m_LastTapCount = 0;
};
