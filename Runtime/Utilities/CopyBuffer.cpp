/*
 * Keeps the text in a function-local static, created on first use.
 */
#include "Runtime/Utilities/CopyBuffer.h"

namespace
{
std::string& CopyBufferText()
{
    static std::string text;
    return text;
}
} // namespace

std::string GetCopyBuffer()
{
    return CopyBufferText();
}

void SetCopyBuffer(const std::string& text)
{
    CopyBufferText() = text;
}
