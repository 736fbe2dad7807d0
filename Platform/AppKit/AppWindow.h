#pragma once
#include "Platform/AppKit/AppView.h"

// The application's one window: the root of the view tree. With a display it is backed by the native window
// that the GL layer opens (SetNativeHandle); headless it is only the view tree. Main thread.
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

private:
    void* m_NativeHandle = nullptr;
    bool m_IsKey = false;
};
