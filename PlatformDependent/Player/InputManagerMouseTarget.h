#pragma once
#include "PlatformDependent/Player/InputTargets.h"

class InputManager;

// The touch-to-mouse emulation's view of the input manager: key states and the mouse fields. Installed by the
// player at start-up with SetMouseInputTarget; the input manager must outlive it.
class InputManagerMouseTarget : public MouseInputTarget
{
public:
    explicit InputManagerMouseTarget(InputManager& input) : m_Input(input) {}

    void SetKeyState(int keyCode, bool isDown) override;
    bool GetKey(int keyCode) const override;
    void SetMousePosition(float x, float y) override;
    void GetMousePosition(float& x, float& y) const override;
    void SetMouseDelta(float x, float y, float wheel) override;
    void GetMouseDelta(float& x, float& y, float& wheel) const override;

private:
    InputManager& m_Input;
};
