#pragma once
#include "Runtime/Misc/ScreenManager.h"

// The phone's screen manager: the size is fixed by the window surface (its long and short side in pixels), so
// a resolution change only turns the screen between portrait (orientations 1, 2) and landscape (3, 4; 0 counts
// as landscape). Every applied change is stored in the player preferences, handed to the render manager and
// to the platform window.
class ScreenManagerIPhone : public ScreenManager
{
public:
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override;
    // The portrait-shaped size at 60 Hz, whatever the orientation.
    Resolution GetCurrentResolution() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Ignores the current orientation and values above 4; otherwise turns the screen at once.
    void RequestOrientation(int orientation) override;

    // The window surface's size in pixels, in either order.
    void SetScreenSize(int a, int b);
    int GetLongSide() const { return m_LongSide; }
    int GetShortSide() const { return m_ShortSide; }

private:
    int m_LongSide = 480;
    int m_ShortSide = 320;
};
