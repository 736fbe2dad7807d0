#include "Platform/AppKit/AppWindow.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/WindowFit.h"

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
}

void AppWindow::SetSurface(int pixelWidth, int pixelHeight, float pixelsPerPoint)
{
    m_SurfaceWidth = pixelWidth;
    m_SurfaceHeight = pixelHeight;
    m_PixelsPerPoint = pixelsPerPoint > 0.0F ? pixelsPerPoint : 1.0F;
}

bool AppWindow::NativeToWindowPoint(float nativeX, float nativeY, int nativeWidth, int nativeHeight,
                                    bool clampsToPicture, float& x, float& y) const
{
    WindowFit fit = WindowFit::Make(m_SurfaceWidth, m_SurfaceHeight, m_ShownOrientation, nativeWidth, nativeHeight);
    float surfaceX = 0.0F, surfaceY = 0.0F;
    if (!fit.WindowToSurface(nativeX, nativeY, clampsToPicture, surfaceX, surfaceY))
        return false;
    x = surfaceX / m_PixelsPerPoint;
    y = surfaceY / m_PixelsPerPoint;
    return true;
}
