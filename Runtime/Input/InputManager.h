#pragma once
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/DynamicBitset.h"

// The engine's abstract input state: the named axes, the held, pressed and released state of the 530 key
// codes, the mouse, the GUI's text-input fields and the quit flag. Global manager in slot 1; main thread only.
class InputManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(InputManager, GlobalGameManager)
public:
    InputManager(BaseAllocator* allocator, ObjectCreationMode mode);

    // Recomputes every axis, in order, with the time manager's frame delta.
    void UpdateAxes();
    void UpdateAxes(float deltaTime);

    // Held, or pressed at some point this frame (a tap within one frame still reads as held).
    bool GetKey(int keyCode) const { return m_CurrentKeys.Test(keyCode) || m_KeysDownThisFrame.Test(keyCode); }
    bool GetKeyDown(int keyCode) const { return m_KeysDownThisFrame.Test(keyCode); }
    bool GetKeyUp(int keyCode) const { return m_KeysUpThisFrame.Test(keyCode); }
    // Codes outside 0..529 are ignored.
    void SetKeyState(int keyCode, bool down);

    bool GetMouseButton(int button) const { return GetKey(kKeyMouse0 + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kKeyMouse0 + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kKeyMouse0 + button); }

    // True when any key of any axis with exactly this name is held.
    bool GetButton(const std::string& name) const;

    // 0 for a joystick or axis number outside 0..9 and 0..19.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float position);

    // x, y and scroll wheel of this frame.
    const float* GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(float x, float y, float wheel);
    // Screen pixels, origin bottom left.
    const float* GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(float x, float y);
    const float* GetWindowMovement() const { return m_WindowMovement; }

    const std::string& GetInputString() const { return m_InputString; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetTextFieldCursorPosition(float x, float y);
    const float* GetTextFieldCursorPosition() const { return m_TextFieldCursorPosition; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool enabled) { m_TextFieldInput = enabled; }

    bool ShouldQuit() const { return m_ShouldQuit; }
    void QuitApplication() { m_ShouldQuit = true; }
    void CancelQuitApplication() { m_ShouldQuit = false; }

    // End of frame: forgets this frame's presses, releases, mouse delta, window movement and typed text.
    void ResetFrameInput();
    // Clears axis values, all key states, joystick positions, mouse delta and window movement.
    void ResetInput();
    // The default axes in place of the current ones.
    void MakeDefaultAxes();

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

    void CheckConsistency() override;
    void Reset() override;

    DECLARE_OBJECT_SERIALIZE(InputManager)

private:
    std::vector<InputAxis> m_Axes;
    DynamicBitset m_CurrentKeys;
    DynamicBitset m_KeysDownThisFrame;
    DynamicBitset m_KeysUpThisFrame;
    float m_MouseDelta[3];
    float m_MousePosition[2];
    float m_WindowMovement[2];
    std::vector<std::vector<float>> m_JoystickPositions;
    std::string m_InputString;
    std::string m_CompositionString;
    float m_TextFieldCursorPosition[2];
    bool m_TextFieldInput;
    bool m_ShouldQuit;
};
