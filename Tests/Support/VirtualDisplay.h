#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A virtual X display of the test's own: an Xvfb server on a free display number, with an Xlib connection to
// look at its windows and send them input. Tests skip when it cannot start (no Xvfb installed). The server is
// stopped when the display goes; Stop ends it earlier, as a display that goes away.
class VirtualDisplay
{
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsRunning() const { return m_Connection != nullptr; }
    // Why it is not running.
    const std::string& GetError() const { return m_Error; }
    // The DISPLAY value, such as ":3".
    const std::string& GetName() const { return m_Name; }
    void Stop();

    // The first mapped top-level window whose title is title; 0 when there is none (yet).
    Window FindWindow(const std::string& title);
    bool GetGeometry(Window window, int& x, int& y, int& width, int& height);
    void Resize(Window window, int width, int height);
    // A press and release of the left button at a position of the window.
    void Click(Window window, int x, int y);
    // What a window manager's close button sends.
    void Close(Window window);
    // The window's pixels as RGB, rows top down; false when they cannot be read.
    bool ReadPixels(Window window, std::vector<uint8_t>& rgb, int& width, int& height);
    // The first icon the window offers the desktop (its _NET_WM_ICON), one 0xAARRGGBB value a pixel, rows top
    // down; false when it has none.
    bool ReadIcon(Window window, std::vector<uint32_t>& argb, int& width, int& height);

private:
    pid_t m_Server = 0;
    Display* m_Connection = nullptr;
    std::string m_Name;
    std::string m_Error;
};
