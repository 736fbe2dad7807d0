/*
 * Turns one input source (keys, mouse movement, a joystick axis or window movement) into a raw
 * value and a processed value each frame. Update dispatches on m_Type. The key path moves the
 * value over deltaTime with sensitivity and gravity and clamps it to [-1, 1]. The joystick path
 * scales and applies a dead zone, and the mouse and window paths only scale. Inversion is undone
 * before and reapplied after, so key smoothing continues from the uninverted value.
 */
#include "Runtime/Input/InputAxis.h"

#include <algorithm>

#include "Runtime/Input/InputManager.h"

InputAxis::InputAxis()
    : m_PositiveButton(kKeyNone), m_NegativeButton(kKeyNone), m_AltPositiveButton(kKeyNone),
      m_AltNegativeButton(kKeyNone), m_JoyNum(0), m_Type(kKeyOrMouseButton), m_Value(0.0f), m_RawValue(0.0f), m_Axis(0),
      m_Gravity(0.0f), m_Dead(0.001f), m_Sensitivity(0.1f), m_Snap(false), m_Invert(false)
{
}

InputAxis::InputAxis(const std::string& name) : InputAxis()
{
    m_Name = name;
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The stored value is inverted; work on the plain one.
    if (m_Invert)
        m_Value = -m_Value;

    switch (m_Type)
    {
    case kKeyOrMouseButton:
        UpdateFromKeys(input, deltaTime);
        break;
    case kMouseMovement:
    {
        const float* delta = input.GetMouseDelta();
        // Axis 0 and 1 pick x and y; any other index reads the third component.
        m_RawValue = m_Axis == 0 ? delta[0] : m_Axis == 1 ? delta[1] : delta[2];
        m_Value = m_RawValue * m_Sensitivity;
        break;
    }
    case kJoystickAxis:
        UpdateFromJoystick(input);
        break;
    case kWindowMovement:
    {
        const float* movement = input.GetWindowMovement();
        m_RawValue = m_Axis == 0 ? movement[0] : movement[1];
        m_Value = m_RawValue * m_Sensitivity;
        break;
    }
    default:
        break;
    }

    if (m_Invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

void InputAxis::UpdateFromKeys(const InputManager& input, float deltaTime)
{
    bool positive = input.GetKey(m_PositiveButton) || input.GetKey(m_AltPositiveButton);
    bool negative = input.GetKey(m_NegativeButton) || input.GetKey(m_AltNegativeButton);
    m_RawValue = 0.0f;

    // Both directions held: the raw value is 0 and the value stays where it is, without gravity.
    if (positive && negative)
        return;
    if (positive)
    {
        // With snap, pressing against the current direction jumps to 0 first; the climb starts on
        // the next frame.
        if (m_Snap && m_Value < 0.0f)
            m_Value = 0.0f;
        else
        {
            // Sensitivity 3, gravity 3, deltaTime 0.1, value -0.5: the step gives -0.2, still
            // negative, so gravity adds 0.3 and the result is 0.1.
            m_Value += deltaTime * m_Sensitivity;
            // Still on the negative side: gravity helps the way back.
            if (m_Value < 0.0f)
                m_Value += deltaTime * m_Gravity;
            m_Value = std::min(m_Value, 1.0f);
        }
        m_RawValue = 1.0f;
    }
    else if (negative)
    {
        if (m_Snap && m_Value > 0.0f)
            m_Value = 0.0f;
        else
        {
            m_Value -= deltaTime * m_Sensitivity;
            if (m_Value > 0.0f)
                m_Value -= deltaTime * m_Gravity;
            m_Value = std::max(m_Value, -1.0f);
        }
        m_RawValue = -1.0f;
    }
    else if (m_Gravity != 0.0f)
    {
        // Gravity 2, deltaTime 0.1, value 0.15: 0.15 - 0.2 is below 0, so the clamp stops it at 0
        // rather than overshooting.
        if (m_Value > 0.0f)
            m_Value = std::max(m_Value - m_Gravity * deltaTime, 0.0f);
        else if (m_Value < 0.0f)
            m_Value = std::min(m_Value + m_Gravity * deltaTime, 0.0f);
    }
}

void InputAxis::UpdateFromJoystick(const InputManager& input)
{
    m_RawValue = input.GetJoystickPosition(m_JoyNum, m_Axis);
    float x = m_RawValue * m_Sensitivity;
    // Clamping comes before the dead zone, and this path uses neither deltaTime, gravity nor snap.
    // With dead zone 0.2 and x 0.6, the value is (0.6 - 0.2) / 0.8 = 0.5.
    if (x > 1.0f)
        m_Value = 1.0f;
    else if (x < -1.0f)
        m_Value = -1.0f;
    // A dead zone of 1 or more covers the whole range; at full deflection the rescaling below would be 0 / 0.
    else if ((x > -m_Dead && x < m_Dead) || m_Dead >= 1.0f)
        m_Value = 0.0f;
    else if (x > 0.0f)
        m_Value = (x - m_Dead) / (1.0f - m_Dead);
    else
        m_Value = -((-x - m_Dead) / (1.0f - m_Dead));
}
