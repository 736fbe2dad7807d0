#pragma once
#include <string>

// A 128-bit unique identifier as four 32-bit words; names the web cache's temporary folders.
struct GUID
{
    unsigned int data[4] = {0, 0, 0, 0};

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    // A fresh random identifier (version-4 UUID bytes taken as four little-endian words).
    static GUID Create();
};

// 32 lowercase hexadecimal digits: per word in order, its eight nibbles from the least significant up.
std::string GUIDToString(const GUID& guid);
