#include "Platform/AppKit/AppWindow.h"

#include <cmath>

#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SdlDriver.h"

static int ToPixels(float points) { return static_cast<int>(std::lround(points * AppScreen::Main().GetScale())); }

AppWindow::AppWindow(const AppRect& bounds) : AppView(bounds) {}

AppWindow::~AppWindow()
{
    if (Application::Shared().GetKeyWindow() == this)
        Application::Shared().SetKeyWindow(nullptr);
}

void AppWindow::MakeKeyAndVisible()
{
    m_IsKey = true;
    Application::Shared().SetKeyWindow(this);
    SdlDriver::ShowNativeWindow(m_NativeHandle);
}

void AppWindow::ApplyInterfaceOrientation(int orientation)
{
    const AppRect& frame = GetFrame();
    bool isLandscape = orientation == 3 || orientation == 4;
    float width = isLandscape ? frame.height : frame.width;
    float height = isLandscape ? frame.width : frame.height;
    SdlDriver::ResizeNativeWindow(m_NativeHandle, ToPixels(width), ToPixels(height));
}
