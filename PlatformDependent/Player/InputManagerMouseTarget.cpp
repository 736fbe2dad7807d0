/*
 * Adapts the input manager to MouseInputTarget by passing each call straight to the referenced
 * manager. The getters unpack the manager's position and delta arrays into separate
 * out-parameters.
 */
#include "PlatformDependent/Player/InputManagerMouseTarget.h"

#include "Runtime/Input/InputManager.h"

void InputManagerMouseTarget::SetKeyState(int keyCode, bool isDown)
{
    m_Input.SetKeyState(keyCode, isDown);
}
bool InputManagerMouseTarget::GetKey(int keyCode) const
{
    return m_Input.GetKey(keyCode);
}
void InputManagerMouseTarget::SetMousePosition(float x, float y)
{
    m_Input.SetMousePosition(x, y);
}

void InputManagerMouseTarget::GetMousePosition(float& x, float& y) const
{
    // The position's components 0 and 1 are x and y.
    x = m_Input.GetMousePosition()[0];
    y = m_Input.GetMousePosition()[1];
}

void InputManagerMouseTarget::SetMouseDelta(float x, float y, float wheel)
{
    m_Input.SetMouseDelta(x, y, wheel);
}

void InputManagerMouseTarget::GetMouseDelta(float& x, float& y, float& wheel) const
{
    // Three values in the same order SetMouseDelta takes them: x, y, then wheel.
    const float* delta = m_Input.GetMouseDelta();
    x = delta[0];
    y = delta[1];
    wheel = delta[2];
}
