#pragma once
#include <vector>

struct Rectf;

// Told the window and screen rectangles whenever the screen manager applies a resolution; the render manager
// implements it.
class ScreenRectListener
{
public:
    virtual ~ScreenRectListener() = default;
    virtual void SetWindowRect(const Rectf& window) = 0;
    virtual void SetScreenRect(const Rectf& screen) = 0;
};

// Knows the screen's size in pixels, the interface orientation and a few cursor and window flags, and applies
// resolution requests once per frame (ApplyPendingChanges, at the end of the player loop). The base class
// serves platforms whose size is free; ScreenManagerIPhone is the one the player uses. Not an engine object;
// one instance lives for the whole process (GetScreenManager). Main thread.
class ScreenManager
{
public:
    struct Resolution
    {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
    };

    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Records a request; it is applied by the next ApplyPendingChanges.
    void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    virtual void ApplyPendingChanges();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual std::vector<Resolution> GetResolutions() const { return {}; }
    virtual Resolution GetCurrentResolution() const;

    // Desktop cursor and window state; without effect on this platform.
    virtual bool GetAllowCursorHide() const { return true; }
    virtual void SetAllowCursorHide(bool) {}
    virtual bool GetCursorLocked() const { return false; }
    virtual void SetCursorLocked(bool) {}
    virtual bool GetAllowCursorLock() const { return true; }
    virtual void SetAllowCursorLock(bool) {}
    virtual bool GetIsFocused() const { return true; }
    virtual void SetIsFocused(bool) {}

    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual bool IsFullscreen() const { return m_IsFullscreen; }
    virtual int GetScreenOrientation() const { return m_Orientation; }
    virtual void RequestOrientation(int orientation) { m_Orientation = orientation; }
    virtual void SetSize(int width, int height);

    void SetMouseInsideScreen(bool inside);
    bool GetMouseInsideScreen() const { return m_IsMouseInsideScreen; }
    void SetCursorShown(bool shown);
    bool GetCursorShown() const { return m_IsCursorShown; }

    void SetRectListener(ScreenRectListener* listener) { m_RectListener = listener; }
    ScreenRectListener* GetRectListener() const { return m_RectListener; }

protected:
    int m_PendingWidth = -1;
    int m_PendingHeight = -1;
    bool m_PendingFullscreen = false;
    int m_PendingRefreshRate = -1;
    bool m_IsCursorShown = true;
    bool m_IsMouseInsideScreen = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_Orientation = 1;
    ScreenRectListener* m_RectListener = nullptr;
};

// The process's screen manager (a ScreenManagerIPhone), created on first use.
ScreenManager& GetScreenManager();
