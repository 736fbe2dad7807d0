/*
 * Support routines for the scanner. Error and directive messages go to the shared ShaderErrors at
 * the current line, and token texts are kept for the scanner's lifetime. "#LINE" digits are
 * collected into a new line number, and the generated scanner's allocations are tracked by
 * address.
 */
#include "External/shaderkit/Library/ShaderScanner.h"

#include <algorithm>
#include <climits>
#include <new>

#include "Runtime/GfxDevice/ShaderErrors.h"

void ShaderScanner::ReportParseError(const std::string& message)
{
    m_Errors.AddShaderError("Parse error: " + message, m_Line, false);
}

const std::string* ShaderScanner::KeepText(const char* text, size_t length)
{
    // A deque keeps earlier elements in place when adding at the end, so the pointers handed out
    // stay valid.
    return &m_Texts.emplace_back(text, length);
}

void ShaderScanner::BeginLineDirective()
{
    m_DirectiveLine = 0;
    m_DirectiveDigits = 0;
}

void ShaderScanner::AddLineDirectiveDigits(const char* digits, size_t count)
{
    // At most 255 digits count; the number is held at the largest line an int can hold.
    for (size_t i = 0; i < count && m_DirectiveDigits < 255; ++i, ++m_DirectiveDigits)
    {
        // The value is held at INT_MAX after each digit, so multiplying by 10 never overflows the
        // long long; "42" gives 4, then 42.
        m_DirectiveLine = m_DirectiveLine * 10 + (digits[i] - '0');
        if (m_DirectiveLine > INT_MAX)
            m_DirectiveLine = INT_MAX;
    }
}

void ShaderScanner::EndLineDirective()
{
    m_Line = static_cast<int>(m_DirectiveLine);
}

void ShaderScanner::AddDirectiveMessage(const char* text, size_t length)
{
    m_Errors.AddShaderError(std::string(text, length), m_Line, m_DirectiveIsWarning);
}

void ShaderScanner::ReportDirectiveNotTerminated()
{
    ReportParseError(m_DirectiveIsWarning ? "#warning not terminated" : "#error not terminated");
}

int ShaderScanner::EndStream()
{
    m_HasEnded = true;
    return 0;
}

bool ShaderScanner::TrackLexerBlock(void* block, uintptr_t previous)
{
    auto found = std::find_if(m_LexerBlocks.begin(), m_LexerBlocks.end(),
                              [previous](void* known) { return reinterpret_cast<uintptr_t>(known) == previous; });
    // A known previous address is replaced in place. An unknown or zero one adds a new entry, and
    // a failed push_back returns false instead of throwing.
    if (previous != 0 && found != m_LexerBlocks.end())
    {
        *found = block;
        return true;
    }
    try
    {
        m_LexerBlocks.push_back(block);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void ShaderScanner::ForgetLexerBlock(void* block)
{
    auto found = std::find(m_LexerBlocks.begin(), m_LexerBlocks.end(), block);
    if (found != m_LexerBlocks.end())
        m_LexerBlocks.erase(found);
}
