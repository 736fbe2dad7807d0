/*
 * Formats into a fixed stack buffer with vsnprintf; an encoding error gives an empty string.
 */
#include "Runtime/Utilities/Format.h"

#include <cstdio>

namespace
{
constexpr int kFormatBufferSize = 10240;
}

std::string FormatV(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    // vsnprintf always terminates the buffer and returns the untruncated length, so a cut output
    // is not detected here.
    int written = vsnprintf(buffer, sizeof(buffer), format, arguments);
    if (written < 0)
        return std::string();
    return std::string(buffer);
}

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatV(format, arguments);
    va_end(arguments);
    return result;
}
