#pragma once
#include <cstdint>
#include <string>

// The parameters a script keyboard object was opened with; allocated by the constructor binding, owned through
// the managed object and freed by its Destroy.
struct KeyboardRecord
{
    int32_t keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};
