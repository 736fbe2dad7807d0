/*
 * Builds one table that maps key codes to the names used in data files and back, and answers
 * lookups in both directions. FillKeyNames names the code ranges, then inverts the code-to-name
 * map into nameToCode. Table builds this once as a function-local static, so BuildKeyNameMap,
 * KeyToString and StringToKey all share it.
 */
#include "Runtime/Input/KeyCodes.h"

#include <map>

#include "Runtime/Utilities/Format.h"

namespace
{
struct KeyNameTable
{
    std::map<int, std::string> codeToName;
    std::map<std::string, int> nameToCode;
};

// Names codes firstCode..lastCode inclusive, applying format to a running number. AddRange(table,
// 282, 296, "f%d", 1) gives 282 f1 through 296 f15.
void AddRange(KeyNameTable& table, int firstCode, int lastCode, const char* format, int firstNumber)
{
    for (int code = firstCode; code <= lastCode; ++code)
        table.codeToName[code] = Format(format, firstNumber + code - firstCode);
}

// Gives consecutive codes from firstCode, one per name, in list order.
void AddNames(KeyNameTable& table, int firstCode, std::initializer_list<const char*> names)
{
    int code = firstCode;
    for (const char* name : names)
        table.codeToName[code++] = name;
}

void FillKeyNames(KeyNameTable& table)
{
    std::map<int, std::string>& names = table.codeToName;
    names[8] = "backspace";
    names[9] = "tab";
    names[12] = "clear";
    names[13] = "return";
    names[19] = "pause";
    names[27] = "escape";
    names[32] = "space";
    AddNames(table, 33, {"!", "\"", "#", "$"});
    AddNames(table, 38, {"&", "'", "(", ")", "*", "+", ",", "-", ".", "/"});
    AddRange(table, 48, 57, "%d", 0);
    AddNames(table, 58, {":", ";", "<", "=", ">", "?", "@"});
    AddNames(table, 91, {"[", "\\", "]", "^", "_", "`"});
    // Letter keys 97..122 are named by their own lowercase ASCII character, a to z.
    for (int code = 97; code <= 122; ++code)
        names[code] = std::string(1, static_cast<char>(code));
    names[127] = "delete";
    AddRange(table, 160, 255, "world %d", 0);
    AddRange(table, 256, 265, "[%d]", 0);
    AddNames(table, 266, {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"});
    AddNames(table, 273, {"up", "down", "right", "left", "insert", "home", "end", "page up", "page down"});
    AddRange(table, 282, 296, "f%d", 1);
    AddNames(table, 300, {"numlock",     "caps lock", "scroll lock", "right shift", "left shift",   "right ctrl",
                          "left ctrl",   "right alt", "left alt",    "right cmd",   "left cmd",     "left super",
                          "right super", "alt gr",    "compose",     "help",        "print screen", "sys req",
                          "break",       "menu",      "power",       "euro",        "undo"});
    AddRange(table, 323, 329, "mouse %d", 0);
    // Joystick 0 omits its number: JoystickButtonKey(0, 5) is 335, named joystick button 5.
    // JoystickButtonKey(2, 3) is 373, named joystick 2 button 3.
    for (int joystick = 0; joystick < kJoystickCount; ++joystick)
        for (int button = 0; button < kJoystickButtonCount; ++button)
            names[JoystickButtonKey(joystick, button)] = joystick == 0
                                                             ? Format("joystick button %d", button)
                                                             : Format("joystick %d button %d", joystick, button);

    table.nameToCode.clear();
    // The map is walked in ascending code order, so if two codes shared a name, the higher code
    // would win in nameToCode.
    for (const auto& entry : names)
        table.nameToCode[entry.second] = entry.first;
}

KeyNameTable& Table()
{
    // Built on the first call (on the main thread, by the first input manager) and only read afterwards.
    static KeyNameTable table = []
    {
        KeyNameTable built;
        FillKeyNames(built);
        return built;
    }();
    return table;
}
} // namespace

void BuildKeyNameMap()
{
    Table();
}

std::string KeyToString(int keyCode)
{
    const std::map<int, std::string>& names = Table().codeToName;
    auto found = names.find(keyCode);
    // Codes given no name in FillKeyNames, such as 0, return an empty string.
    return found != names.end() ? found->second : std::string();
}

int StringToKey(const std::string& name)
{
    const std::map<std::string, int>& codes = Table().nameToCode;
    auto found = codes.find(name);
    // Any name FillKeyNames did not produce, including capitalised letters, maps to kKeyNone.
    return found != codes.end() ? found->second : kKeyNone;
}
