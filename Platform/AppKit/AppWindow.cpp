// A top-level view that registers itself as the application's key window, sets the native window's
// icon from a PNG file, and converts native window coordinates to window points. SetSurface
// records the drawing surface's pixel size and scale. The conversion relies on these values
// together with the shown orientation.
#define OXBEL_LOG_FILE "Platform/AppKit/AppWindow"
#include "Platform/AppKit/AppWindow.h"

#include <algorithm>
#include <vector>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SdlDriver.h"
#include "Platform/AppKit/WindowFit.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/LogAssert.h"

AppWindow::AppWindow(const AppRect& bounds) : AppView(bounds) {}

AppWindow::~AppWindow()
{
    // Clears the application's key window so that it does not point at a destroyed window.
    if (Application::Shared().GetKeyWindow() == this)
        Application::Shared().SetKeyWindow(nullptr);
}

void AppWindow::MakeKeyAndVisible()
{
    m_IsKey = true;
    Application::Shared().SetKeyWindow(this);
}

void AppWindow::ShowIcon(const std::string& pngPath)
{
    if (!m_NativeHandle || !IsRegularFile(pngPath))
        return;
    std::string file;
    std::vector<unsigned char> bottomUp;
    int width = 0, height = 0;
    const bool decoded =
        ReadFileToString(file, pngPath) && DecodePNG(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                                     [&](int decodedWidth, int decodedHeight)
                                                     {
                                                         width = decodedWidth;
                                                         height = decodedHeight;
                                                         // The decoder asks for a buffer once it knows the
                                                         // image size, at four bytes per pixel.
                                                         bottomUp.resize(static_cast<size_t>(width) * height * 4);
                                                         return bottomUp.data();
                                                     });
    if (!decoded)
    {
        WarningString(Format("The window's icon %s is no PNG image that can be read", pngPath.c_str()));
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> topDown(bottomUp.size());
    // The decoded rows come bottom row first, and the icon needs the top row first, so the rows
    // are reversed: with a height of 3, row 0 takes source row 2.
    for (int row = 0; row < height; ++row)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes,
                    &topDown[static_cast<size_t>(row) * rowBytes]);
    SdlDriver::SetWindowIcon(m_NativeHandle, topDown.data(), width, height);
}

void AppWindow::SetSurface(int pixelWidth, int pixelHeight, float pixelsPerPoint)
{
    m_SurfaceWidth = pixelWidth;
    m_SurfaceHeight = pixelHeight;
    // A zero or negative scale becomes 1, so the division in NativeToWindowPoint stays defined.
    m_PixelsPerPoint = pixelsPerPoint > 0.0F ? pixelsPerPoint : 1.0F;
}

bool AppWindow::NativeToWindowPoint(float nativeX, float nativeY, int nativeWidth, int nativeHeight,
                                    bool clampsToPicture, float& x, float& y) const
{
    WindowFit fit = WindowFit::Make(m_SurfaceWidth, m_SurfaceHeight, m_ShownOrientation, nativeWidth, nativeHeight);
    float surfaceX = 0.0F, surfaceY = 0.0F;
    if (!fit.WindowToSurface(nativeX, nativeY, clampsToPicture, surfaceX, surfaceY))
        return false;
    // Surface pixels become points here: at 2 pixels per point, surface x 640 becomes point 320.
    x = surfaceX / m_PixelsPerPoint;
    y = surfaceY / m_PixelsPerPoint;
    return true;
}
