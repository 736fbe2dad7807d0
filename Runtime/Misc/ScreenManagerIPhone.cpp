/*
 * Phone screen manager. The surface has a fixed long and short side, and width and height are
 * those sides swapped by orientation: portrait 1 and 2 give width = short side, and every other
 * value gives width = long side. A resolution request only picks an orientation.
 * SetResolutionImmediate then reports the rectangles to the listener, stores the oriented size in
 * player preferences and passes the orientation to the application.
 */
#include "Runtime/Misc/ScreenManagerIPhone.h"

#include "Platform/AppKit/Application.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/PlayerPrefs.h"

static bool IsPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

int ScreenManagerIPhone::GetWidth() const
{
    return IsPortrait(m_Orientation) ? m_ShortSide : m_LongSide;
}
int ScreenManagerIPhone::GetHeight() const
{
    return IsPortrait(m_Orientation) ? m_LongSide : m_ShortSide;
}

ScreenManager::Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = m_ShortSide;
    resolution.height = m_LongSide;
    resolution.refreshRate = 60;
    return resolution;
}

// Argument order does not matter: (320, 480) and (480, 320) both give long side 480 and short side
// 320.
void ScreenManagerIPhone::SetScreenSize(int a, int b)
{
    m_LongSide = a > b ? a : b;
    m_ShortSide = a > b ? b : a;
}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    auto isSide = [this](int value) { return value == m_LongSide || value == m_ShortSide; };
    // Example with sides 480 and 320. In portrait, width is 320, so a 480x320 request gives 480 >
    // 320 and turns the screen to 3. In landscape, width is 480, so 320x480 turns it to 1. Sizes
    // made of other values only replace 4 by 3 for a wider request and 2 by 1 for a taller one.
    if (isSide(width) && isSide(height))
    {
        // The landscape-shaped size turns a portrait screen to 3, the portrait-shaped one a landscape screen to 1.
        if (width > GetWidth())
            m_Orientation = 3;
        if (width < GetWidth())
            m_Orientation = 1;
    }
    else if (width > height && m_Orientation == 4)
        m_Orientation = 3;
    else if (width < height && m_Orientation == 2)
        m_Orientation = 1;

    if (m_RectListener)
    {
        m_RectListener->SetWindowRect(
            Rectf(0.0F, 0.0F, static_cast<float>(GetWidth()), static_cast<float>(GetHeight())));
        // The screen rectangle is always portrait-shaped (short by long), while the window
        // rectangle follows the orientation.
        m_RectListener->SetScreenRect(
            Rectf(0.0F, 0.0F, static_cast<float>(m_ShortSide), static_cast<float>(m_LongSide)));
    }
    PlayerPrefsSetInt("Screenmanager Resolution Width", GetWidth());
    PlayerPrefsSetInt("Screenmanager Resolution Height", GetHeight());
    PlayerPrefsSetInt("Screenmanager Is Fullscreen mode", IsFullscreen() ? 1 : 0);

    Application::Shared().SetInterfaceOrientation(m_Orientation);
    return true;
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    // The unsigned cast turns negative values into large ones, so only 0 to 4 pass.
    if (orientation == m_Orientation || static_cast<unsigned>(orientation) > 4)
        return;
    m_Orientation = orientation;
    // The new oriented size matches both sides and equals GetWidth, so neither branch fires and
    // the orientation just set stays.
    SetResolutionImmediate(GetWidth(), GetHeight(), true, 60);
}
