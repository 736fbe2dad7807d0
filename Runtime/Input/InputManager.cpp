/*
 * Holds the engine-side input state that platform code writes through the setters and gameplay
 * reads through the getters. SetKeyState records held keys and this frame's press and release
 * edges, and UpdateAxes turns that state into each axis value. ResetFrameInput clears the
 * per-frame edges, deltas and typed text after the frame has been read. A table of default axes
 * seeds m_Axes at construction and on Reset, and only the axis list is serialized.
 */
#include "Runtime/Input/InputManager.h"

#include "Runtime/Serialize/SerializeUtility.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"

OXBEL_IMPLEMENT_CLASS(InputManager)

namespace
{
// One default axis. Its key fields hold key names that MakeDefaultAxes resolves with StringToKey,
// and type takes the InputAxis::Type values.
struct DefaultAxis
{
    const char* name;
    int type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float sensitivity;
    float dead;
    bool snap;
    int axis;
    bool invert;
};

// Several names appear twice, once for keyboard or mouse and once for a joystick. Each entry
// becomes its own axis, and GetButton checks every axis sharing a name, so Fire1 answers to left
// ctrl, mouse 0 and joystick button 0.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3, 3, 0.001f, true, 0, false},
    {"Vertical", 0, "up", "down", "w", "s", 3, 3, 0.001f, true, 0, false},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 1000, 0.001f, false, 0, false},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 1000, 0.001f, false, 0, false},
    {"Fire3", 0, "left cmd", "", "mouse 2", "", 1000, 1000, 0.001f, false, 0, false},
    {"Jump", 0, "space", "", "", "", 1000, 1000, 0.001f, false, 0, false},
    {"Mouse X", 1, "", "", "", "", 0, 0.1f, 0, false, 0, false},
    {"Mouse Y", 1, "", "", "", "", 0, 0.1f, 0, false, 1, false},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0.1f, 0, false, 2, false},
    {"Window Shake X", 3, "", "", "", "", 0, 0.1f, 0, false, 0, false},
    {"Window Shake Y", 3, "", "", "", "", 0, 0.1f, 0, false, 1, false},
    {"Horizontal", 2, "", "", "", "", 0, 1, 0.19f, false, 0, false},
    {"Vertical", 2, "", "", "", "", 0, 1, 0.19f, false, 1, true},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000, 1000, 0.001f, false, 0, false},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000, 1000, 0.001f, false, 0, false},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000, 1000, 0.001f, false, 0, false},
    {"Jump", 0, "joystick button 3", "", "", "", 1000, 1000, 0.001f, false, 0, false},
};
} // namespace

InputManager::InputManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), m_MouseDelta{0.0f, 0.0f, 0.0f}, m_MousePosition{0.0f, 0.0f},
      m_WindowMovement{0.0f, 0.0f}, m_TextFieldCursorPosition{0.0f, 0.0f}, m_TextFieldInput(false), m_ShouldQuit(false)
{
    // Built before the defaults, whose key names it resolves; the lookups would also build it on
    // first use.
    BuildKeyNameMap();
    MakeDefaultAxes();
    // One bit per key code, so every code 0..529 that SetKeyState accepts can be tested.
    m_CurrentKeys.ResizeWithValue(kKeyCodeCount, false);
    m_KeysDownThisFrame.ResizeWithValue(kKeyCodeCount, false);
    m_KeysUpThisFrame.ResizeWithValue(kKeyCodeCount, false);
    // 10 joysticks of 20 axis positions each, all at rest.
    m_JoystickPositions.assign(kJoystickCount, std::vector<float>(kJoystickAxisCount, 0.0f));
}

void InputManager::MakeDefaultAxes()
{
    // Appends one axis per table entry, in table order; Reset clears m_Axes before calling it.
    for (const DefaultAxis& entry : kDefaultAxes)
    {
        InputAxis axis(entry.name);
        axis.m_Type = entry.type;
        // Empty names are not in the key table, so unused slots resolve to kKeyNone.
        axis.m_PositiveButton = StringToKey(entry.positive);
        axis.m_NegativeButton = StringToKey(entry.negative);
        axis.m_AltPositiveButton = StringToKey(entry.altPositive);
        axis.m_AltNegativeButton = StringToKey(entry.altNegative);
        axis.m_Gravity = entry.gravity;
        axis.m_Sensitivity = entry.sensitivity;
        axis.m_Dead = entry.dead;
        axis.m_Snap = entry.snap;
        axis.m_Axis = entry.axis;
        axis.m_Invert = entry.invert;
        m_Axes.push_back(axis);
    }
}

void InputManager::UpdateAxes()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the axes still update, with a zero delta.
    UpdateAxes(time ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateAxes(float deltaTime)
{
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::SetKeyState(int keyCode, bool down)
{
    // Out-of-range codes are dropped, which also keeps the bitset indexes in bounds.
    if (keyCode < 0 || keyCode >= kKeyCodeCount)
        return;
    if (down)
    {
        // Only a change from released to held counts as a press, so a repeated down event for a
        // held key sets no new edge.
        if (!m_CurrentKeys.Test(keyCode))
            m_KeysDownThisFrame[keyCode] = true;
        m_CurrentKeys[keyCode] = true;
    }
    else
    {
        // A key pressed and released within one frame ends with both edge bits set and the held
        // bit clear. GetKey, GetKeyDown and GetKeyUp then all read true until ResetFrameInput.
        if (m_CurrentKeys.Test(keyCode))
            m_KeysUpThisFrame[keyCode] = true;
        m_CurrentKeys[keyCode] = false;
    }
}

bool InputManager::GetButton(const std::string& name) const
{
    // The scan goes on after a match, so every axis with the name is checked; a name matching no
    // axis returns false.
    bool held = false;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name)
            held = held || GetKey(axis.m_PositiveButton) || GetKey(axis.m_NegativeButton) ||
                   GetKey(axis.m_AltPositiveButton) || GetKey(axis.m_AltNegativeButton);
    return held;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    // Both numbers come from data files: a negative one must not index before the arrays.
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPositions[joystick][axis];
}

void InputManager::SetJoystickPosition(int joystick, int axis, float position)
{
    // Same bounds as the getter; writes outside them are ignored.
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPositions[joystick][axis] = position;
}

void InputManager::SetMouseDelta(float x, float y, float wheel)
{
    m_MouseDelta[0] = x;
    m_MouseDelta[1] = y;
    m_MouseDelta[2] = wheel;
}

void InputManager::SetMousePosition(float x, float y)
{
    m_MousePosition[0] = x;
    m_MousePosition[1] = y;
}

void InputManager::SetTextFieldCursorPosition(float x, float y)
{
    m_TextFieldCursorPosition[0] = x;
    m_TextFieldCursorPosition[1] = y;
}

void InputManager::ResetFrameInput()
{
    // Held keys and joystick positions survive, and only edges and per-frame motion are cleared.
    // This has to run after the frame has read them.
    m_KeysDownThisFrame.SetAll(false);
    m_KeysUpThisFrame.SetAll(false);
    SetMouseDelta(0.0f, 0.0f, 0.0f);
    m_WindowMovement[0] = m_WindowMovement[1] = 0.0f;
    m_InputString.clear();
}

void InputManager::ResetInput()
{
    // Unlike ResetFrameInput, this also releases held keys and zeroes axes and joysticks. It keeps
    // the typed string, mouse position and axis list.
    for (InputAxis& axis : m_Axes)
        axis.ResetValue();
    m_CurrentKeys.SetAll(false);
    m_KeysDownThisFrame.SetAll(false);
    m_KeysUpThisFrame.SetAll(false);
    for (std::vector<float>& positions : m_JoystickPositions)
        for (float& position : positions)
            position = 0.0f;
    SetMouseDelta(0.0f, 0.0f, 0.0f);
    m_WindowMovement[0] = m_WindowMovement[1] = 0.0f;
}

void InputManager::CheckConsistency()
{
    // Every consistency check also drops all live input state.
    Super::CheckConsistency();
    ResetInput();
}

void InputManager::Reset()
{
    Super::Reset();
    // The composition string is cleared along with the axes, and the defaults are then rebuilt.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the axis list is stored; key, mouse and joystick state are not saved.
    transfer.Transfer(m_Axes, "m_Axes", 0x800);
}

IMPLEMENT_OBJECT_SERIALIZE(InputManager)
