#pragma once
#include <string>

// Key codes 0 to 529: 0 is no key, 323 to 329 the mouse buttons 0 to 6, 330 to 529 the buttons of
// joysticks 0 to 9 (20 each). Names are stored in data files in place of the codes.
enum
{
    kKeyNone = 0,
    kKeyMouse0 = 323,
    kKeyJoystickButtonFirst = 330,
    kJoystickCount = 10,
    kJoystickButtonCount = 20,
    kJoystickAxisCount = 20,
    kKeyCodeCount = 530,
};

inline int JoystickButtonKey(int joystick, int button)
{
    return kKeyJoystickButtonFirst + kJoystickButtonCount * joystick + button;
}

// Builds the key-name table once; later calls do nothing. Lookups build it on first use as well.
void BuildKeyNameMap();
// The key's name, or the empty string for a code without one.
std::string KeyToString(int keyCode);
// The code of a name (compared exactly, case-sensitive), or 0 for an unknown name.
int StringToKey(const std::string& name);
