#include "Platform/AppKit/AppWindow.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SdlDriver.h"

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
