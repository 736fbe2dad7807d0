#pragma once

struct InputEvent;

// The input state that the touch-to-mouse emulation writes: the input manager's key states and mouse fields.
// The input manager implements it (installed with SetMouseInputTarget); key codes are the engine's
// (323 to 325 are "mouse 0" to "mouse 2").
class MouseInputTarget
{
public:
    virtual ~MouseInputTarget() = default;
    virtual void SetKeyState(int keyCode, bool isDown) = 0;
    // Held now, or pressed in this frame.
    virtual bool GetKey(int keyCode) const = 0;
    virtual void SetMousePosition(float x, float y) = 0;
    virtual void GetMousePosition(float& x, float& y) const = 0;
    virtual void SetMouseDelta(float x, float y, float wheel) = 0;
    virtual void GetMouseDelta(float& x, float& y, float& wheel) const = 0;
};

// The GUI's event queue; the GUI manager implements it (installed with SetGUIEventTarget).
class GUIEventTarget
{
public:
    virtual ~GUIEventTarget() = default;
    virtual void QueueEvent(const InputEvent& event) = 0;
};
