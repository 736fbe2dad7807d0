#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Converts UTF-8 text to UTF-16 units for text rendering. An illegal sequence (overlong forms, encoded
// surrogates, values past U+10FFFF, stray trailing bytes) fails the whole conversion: the output is emptied
// and the answer is false. A sequence cut short by the end of the text ends the conversion successfully
// with the units produced before it.
bool UTF8ToUTF16(const std::string& text, std::vector<uint16_t>& output);
