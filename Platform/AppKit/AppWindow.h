#pragma once
#include <string>

#include "Platform/AppKit/AppView.h"

// The application's one window: the root of the view tree. With a display it is backed by the native window
// that the GL layer opens (SetNativeHandle), which shows the portrait surface upright for the interface
// orientation and fitted into whatever size it has; headless it is only the view tree. Main thread.
class AppWindow : public AppView
{
public:
    explicit AppWindow(const AppRect& bounds);
    ~AppWindow() override;

    void MakeKeyAndVisible();
    bool IsKeyWindow() const { return m_IsKey; }
    // The native window (an SDL window), or null when headless. The window does not own it.
    void* GetNativeHandle() const { return m_NativeHandle; }
    void SetNativeHandle(void* handle) { m_NativeHandle = handle; }
    // Gives the native window the picture of a PNG file as its icon, which the desktop shows for it. Nothing
    // happens without a native window or without the file; a file that is no PNG image the engine reads is
    // reported as a warning, and the window keeps the desktop's default icon.
    void ShowIcon(const std::string& pngPath);

    // The surface the native window shows: its portrait size in pixels and its pixels per window point.
    void SetSurface(int pixelWidth, int pixelHeight, float pixelsPerPoint);
    // The interface orientation of the picture the native window shows now (the presenter tells it).
    void SetShownOrientation(int orientation) { m_ShownOrientation = orientation; }
    int GetShownOrientation() const { return m_ShownOrientation; }
    // The window point (portrait, origin top left, as touches report them) drawn under a position of the native
    // window of nativeWidth x nativeHeight. False on the bars beside the picture, unless clampsToPicture, which
    // takes the nearest edge of the picture; false too while no surface is shown.
    bool NativeToWindowPoint(float nativeX, float nativeY, int nativeWidth, int nativeHeight, bool clampsToPicture,
                             float& x, float& y) const;

private:
    void* m_NativeHandle = nullptr;
    bool m_IsKey = false;
    int m_SurfaceWidth = 0;
    int m_SurfaceHeight = 0;
    float m_PixelsPerPoint = 1.0F;
    int m_ShownOrientation = 1;
};
