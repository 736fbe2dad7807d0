/*
 * Base screen manager behaviour: resolution requests are stored and applied only when
 * ApplyPendingChanges runs, while size and cursor flags are plain fields. The process-wide
 * instance is built here as the phone subclass.
 */
#include "Runtime/Misc/ScreenManager.h"

#include <memory>

#include "Runtime/Misc/ScreenManagerIPhone.h"

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullscreen = fullscreen;
    m_PendingRefreshRate = refreshRate;
}

void ScreenManager::ApplyPendingChanges()
{
    // A -1 in either pending dimension means no request is waiting. The dimensions are cleared
    // before applying, so a request made from inside SetResolutionImmediate survives to the next
    // call.
    if (m_PendingWidth == -1 || m_PendingHeight == -1)
        return;
    int width = m_PendingWidth;
    int height = m_PendingHeight;
    m_PendingWidth = -1;
    m_PendingHeight = -1;
    SetResolutionImmediate(width, height, m_PendingFullscreen, m_PendingRefreshRate);
}

// The base class applies nothing and reports failure.
bool ScreenManager::SetResolutionImmediate(int, int, bool, int)
{
    return false;
}

ScreenManager::Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::SetMouseInsideScreen(bool inside)
{
    m_IsMouseInsideScreen = inside;
    // Re-sends the current allow-hide setting so an override can act on the changed inside flag.
    SetAllowCursorHide(GetAllowCursorHide());
}

void ScreenManager::SetCursorShown(bool shown)
{
    m_IsCursorShown = shown;
    if (!shown)
        SetCursorLocked(false);
}

ScreenManager& GetScreenManager()
{
    // A function-local static: it is created on the first call and lives until process exit.
    static std::unique_ptr<ScreenManager> manager = std::make_unique<ScreenManagerIPhone>();
    return *manager;
}
