#pragma once
#include <cstdint>
#include <vector>

// Phases of a platform touch; the engine's touch phases use the same numbers.
enum AppTouchPhase
{
    kAppTouchBegan = 0,
    kAppTouchMoved = 1,
    kAppTouchStationary = 2,
    kAppTouchEnded = 3,
    kAppTouchCancelled = 4,
};

// One finger (or mouse button) on the window as the platform reports it. Locations are window points in the
// portrait window's coordinates, origin top left, whatever the interface orientation. The identity stays the
// same for the whole life of the touch and is never reused, so it may be compared after the touch is gone.
struct AppTouch
{
    uintptr_t identity = 0;
    int phase = kAppTouchBegan;
    float x = 0.0F;
    float y = 0.0F;
    float previousX = 0.0F;
    float previousY = 0.0F;
    double timestamp = 0.0; // seconds since the application started
    int tapCount = 1;
};

// One touch callback: the touches that changed, and every touch of the event (the changed ones included;
// the others appear as Stationary).
struct AppTouchEvent
{
    std::vector<AppTouch> changed;
    std::vector<AppTouch> all;
};
