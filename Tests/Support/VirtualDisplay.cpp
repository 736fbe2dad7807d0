#include "Tests/Support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Our own handler: a request about a window that went meanwhile must not end the test process.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Reads the display number the server writes once it listens; -1 after timeoutMs without one.
int ReadDisplayNumber(int fd, int timeoutMs)
{
    std::string text;
    pollfd poller{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&poller, 1, timeoutMs) > 0)
    {
        char buffer[16];
        ssize_t count = read(fd, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text.find('\n') == std::string::npos ? -1 : atoi(text.c_str());
}
} // namespace

VirtualDisplay::VirtualDisplay(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        m_Error = strerror(errno);
        return;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string displayFd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* arguments[] = {"Xvfb",      "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(),
                               "-nolisten", "tcp",        "-noreset",        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&m_Server, "Xvfb", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0)
    {
        m_Server = 0;
        close(fds[0]);
        m_Error = "Xvfb cannot be started: " + std::string(strerror(spawned));
        return;
    }
    int number = ReadDisplayNumber(fds[0], 20000);
    close(fds[0]);
    if (number >= 0)
    {
        m_Name = ':' + std::to_string(number);
        m_Connection = XOpenDisplay(m_Name.c_str());
    }
    if (!m_Connection)
    {
        m_Error = "Xvfb did not start a display";
        Stop();
        return;
    }
    XSetErrorHandler(&IgnoreError);
}

VirtualDisplay::~VirtualDisplay()
{
    Stop();
}

void VirtualDisplay::Stop()
{
    if (m_Connection)
        XCloseDisplay(m_Connection);
    m_Connection = nullptr;
    if (m_Server > 0)
    {
        kill(m_Server, SIGTERM);
        int status = 0;
        waitpid(m_Server, &status, 0);
    }
    m_Server = 0;
}

Window VirtualDisplay::FindWindow(const std::string& title)
{
    if (!m_Connection)
        return 0;
    Window root = DefaultRootWindow(m_Connection), parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(m_Connection, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(m_Connection, children[i], &attributes) && attributes.map_state == IsViewable &&
            XFetchName(m_Connection, children[i], &name) && name)
        {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool VirtualDisplay::GetGeometry(Window window, int& x, int& y, int& width, int& height)
{
    XWindowAttributes attributes;
    if (!m_Connection || !XGetWindowAttributes(m_Connection, window, &attributes))
        return false;
    x = attributes.x, y = attributes.y, width = attributes.width, height = attributes.height;
    return true;
}

void VirtualDisplay::Resize(Window window, int width, int height)
{
    XResizeWindow(m_Connection, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(m_Connection, False);
}

void VirtualDisplay::Click(Window window, int x, int y)
{
    Window root = DefaultRootWindow(m_Connection), child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(m_Connection, window, root, x, y, &rootX, &rootY, &child);
    // The pointer goes there first, so the press is where a person would have clicked.
    XWarpPointer(m_Connection, None, root, 0, 0, 0, 0, rootX, rootY);
    XSync(m_Connection, False);
    // Toolkits take the position from the motion and ignore a click that comes with a focus change.
    usleep(200000);
    for (int type : {ButtonPress, ButtonRelease})
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = m_Connection;
        event.xbutton.window = window;
        event.xbutton.root = root;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = rootX;
        event.xbutton.y_root = rootY;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        XSendEvent(m_Connection, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XSync(m_Connection, False);
        usleep(100000);
    }
}

void VirtualDisplay::Close(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_Connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_Connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_Connection, window, False, NoEventMask, &event);
    XSync(m_Connection, False);
}

bool VirtualDisplay::ReadPixels(Window window, std::vector<uint8_t>& rgb, int& width, int& height)
{
    int x = 0, y = 0;
    if (!GetGeometry(window, x, y, width, height))
        return false;
    XImage* image = XGetImage(m_Connection, window, 0, 0, static_cast<unsigned int>(width),
                              static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            unsigned long pixel = XGetPixel(image, column, row);
            uint8_t* out = &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + column) * 3];
            out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    return true;
}

bool VirtualDisplay::ReadIcon(Window window, std::vector<uint32_t>& argb, int& width, int& height)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(m_Connection, "_NET_WM_ICON", False);
    if (XGetWindowProperty(m_Connection, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) != Success ||
        !data)
        return false;
    // Format-32 items come as longs: width, height, then the pixels.
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    const bool found = format == 32 && count >= 2 && items[0] > 0 && items[1] > 0 && count - 2 >= items[0] * items[1];
    if (found)
    {
        width = static_cast<int>(items[0]);
        height = static_cast<int>(items[1]);
        argb.assign(items + 2, items + 2 + items[0] * items[1]);
    }
    XFree(data);
    return found;
}
