#pragma once
#include <cstdint>
#include <vector>

struct AppTouchEvent;
struct InputEvent;
class MouseInputTarget;
class GUIEventTarget;

// Touch phases; the platform's numbers, stored unchanged.
enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

// One touch as scripts see it (fields in the order the managed touch value has them).
struct Touch
{
    int32_t fingerId = 0;   // the slot index, 0 to 15
    float positionX = 0.0F; // screen pixels, origin bottom left
    float positionY = 0.0F;
    float deltaPositionX = 0.0F; // movement in this frame
    float deltaPositionY = 0.0F;
    float deltaTime = 0.0F; // seconds between the platform events of this frame
    int32_t tapCount = 0;
    int32_t phase = kTouchCancelled;
};

struct AccelerationEvent
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float deltaTime = 0.0F;
};

// The per-frame touch, accelerometer and orientation input of the player. The platform's touch and
// accelerometer callbacks arrive on the main thread between frames and stamp what they write with the input
// frame counter; UpdateTouches, once per frame before the player loop, ages the slots that got no event,
// advances the counter and emulates the mouse from the touches. Up to 16 touches are followed; more are
// ignored. Main thread only; no locks.

// Once at start-up: counter 1, every slot free, no acceleration, no emulated mouse state.
void InputInit();
// At player clean-up; also stops the orientation notifications.
void InputShutdown();
void ResetTouches();

// The one handler behind the platform's began, moved, ended and cancelled callbacks.
void ProcessTouchEvents(const AppTouchEvent& event);
void UpdateTouches();

// The touches of the current frame (those that ended in it included).
unsigned GetTouchCount();
// The index-th touch of the current frame; false when there are not that many.
bool GetTouch(unsigned index, Touch& touch);
// Touches down now (neither ended nor cancelled), whatever their frame.
unsigned CountActiveTouches();
// A portrait window point already multiplied by the screen scale, turned into screen pixels (origin bottom
// left) for the screen manager's orientation.
void ViewPointToScreenPoint(float x, float y, float& screenX, float& screenY);

// One accelerometer sample (device axes, platform timestamp in seconds).
void ProcessAccelerationEvent(float x, float y, float z, double timestamp);
void ClearAccelerationState();
void GetAcceleration(float& x, float& y, float& z);
// The samples received in the current input frame, in arrival order.
const std::vector<AccelerationEvent>& GetAccelerationEvents();

// The device's orientation (0 unknown, 1 to 4, 5 face up, 6 face down); starts the notifications if needed.
int GetDeviceOrientation();
void StopDeviceOrientationNotifications();

// The touch-to-mouse emulation: buttons 0 to 2 held by one to three fingers, the mouse at the touches'
// average, and GUI mouse events. Runs at the end of UpdateTouches when an input target is installed.
void EmulateMouseWithTouches();
void QueueEmulatedMouseEvents();
void FillEmulatedMouseEvent(InputEvent& event);
// Where the emulation writes (the input manager and the GUI install themselves; null detaches).
void SetMouseInputTarget(MouseInputTarget* target);
void SetGUIEventTarget(GUIEventTarget* target);

// Platform hooks with nothing to do on this platform.
void InputLevelLoadedHook();
void InputResumeHook();
