#pragma once
#include <string>

#include "Runtime/Input/KeyCodes.h"

class InputManager;

// One named input axis, recomputed once per frame from keys, mouse movement, a joystick axis or window
// movement. Its four key fields are stored in data files as key names.
class InputAxis
{
public:
    enum Type
    {
        kKeyOrMouseButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
        kWindowMovement = 3,
    };

    InputAxis();
    explicit InputAxis(const std::string& name);
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // Advances the value by deltaTime seconds from the manager's input state.
    virtual void Update(const InputManager& input, float deltaTime);

    const std::string& GetName() const { return m_Name; }
    float GetValue() const { return m_Value; }
    float GetRawValue() const { return m_RawValue; }
    void ResetValue() { m_Value = m_RawValue = 0.0f; }

    // The element type name of the axis array in data files.
    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string m_DescriptiveName;
    std::string m_DescriptiveNegativeName;
    int m_PositiveButton;
    int m_NegativeButton;
    int m_AltPositiveButton;
    int m_AltNegativeButton;
    int m_JoyNum; // 0 to 9
    int m_Type;
    float m_Value;
    float m_RawValue;
    int m_Axis;          // 0 x, 1 y, 2 scroll wheel (mouse movement)
    float m_Gravity;     // units per second towards 0 while no key is held
    float m_Dead;        // dead zone of joystick axes
    float m_Sensitivity; // units per second for keys, a factor otherwise
    bool m_Snap;         // jump to 0 when the opposite key is pressed
    bool m_Invert;

private:
    void UpdateFromKeys(const InputManager& input, float deltaTime);
    void UpdateFromJoystick(const InputManager& input);
};

// Key codes travel as names: written with KeyToString, read back with StringToKey (unknown names read as 0).
template <class TransferFunction>
void TransferKeyName(TransferFunction& transfer, int& keyCode, const char* name, int metaFlags = 0);

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_DescriptiveName, "descriptiveName");
    transfer.Transfer(m_DescriptiveNegativeName, "descriptiveNegativeName");
    TransferKeyName(transfer, m_NegativeButton, "negativeButton", 0x800);
    TransferKeyName(transfer, m_PositiveButton, "positiveButton", 0x800);
    TransferKeyName(transfer, m_AltNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, m_AltPositiveButton, "altPositiveButton");
    transfer.Transfer(m_Gravity, "gravity");
    transfer.Transfer(m_Dead, "dead");
    transfer.Transfer(m_Sensitivity, "sensitivity", 0x800);
    transfer.Transfer(m_Snap, "snap");
    transfer.Transfer(m_Invert, "invert");
    transfer.Align();
    transfer.Transfer(m_Type, "type", 0x800);
    transfer.Transfer(m_Axis, "axis");
    transfer.Transfer(m_JoyNum, "joyNum");
}

template <class TransferFunction>
void TransferKeyName(TransferFunction& transfer, int& keyCode, const char* name, int metaFlags)
{
    std::string keyName;
    if (!transfer.IsReading())
        keyName = KeyToString(keyCode);
    transfer.Transfer(keyName, name, metaFlags);
    if (transfer.IsReading())
        keyCode = StringToKey(keyName);
}
