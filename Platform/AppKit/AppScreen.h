#pragma once
#include "Platform/AppKit/AppRect.h"

// The main screen: its portrait bounds in points and the number of pixels per point. Set at start-up (from the
// command line, or by a test) before the window is created.
class AppScreen
{
public:
    static AppScreen& Main();

    AppRect GetBounds() const { return m_Bounds; }
    // A landscape-shaped size names the same screen held sideways: the bounds keep the portrait shape, which the
    // surface, the screen's orientation turn and the touch points all assume.
    void SetBounds(float width, float height)
    {
        m_Bounds = AppRect{0.0F, 0.0F, width < height ? width : height, width < height ? height : width};
    }
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale > 0.0F ? scale : 1.0F; }

private:
    AppRect m_Bounds{0.0F, 0.0F, 320.0F, 480.0F};
    float m_Scale = 2.0F;
};
