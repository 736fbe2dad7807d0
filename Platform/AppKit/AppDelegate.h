#pragma once
#include <string>

struct AppTouchEvent;

// What the application tells its delegate (the player's shell). Every call comes on the main thread.
class AppDelegate
{
public:
    virtual ~AppDelegate() = default;
    virtual void DidFinishLaunching() {}
    // One call for touches that began, moved, ended or were cancelled.
    virtual void TouchesChanged(const AppTouchEvent& event) { (void)event; }
    virtual void WillResignActive() {}
    virtual void DidBecomeActive() {}
    virtual void WillTerminate() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    // An event script asks for a screenshot with this file name (the engine writes it at the end of a frame).
    virtual void ScreenshotRequested(const std::string& fileName) { (void)fileName; }
};
