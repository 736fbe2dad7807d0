/*
 * Parses a tool's arguments against its usage description of name, synopses, description and
 * options. Words that do not start with '-' become operands. Options are looked up in the usage,
 * and each one's value, or an empty text for a flag, is stored under its name. After Parse, Get,
 * ReadInteger and ReadNumber read those values. Fail prints the message with a pointer to --help
 * and records kBadCommandLineStatus for the caller to return.
 */
#include "Tools/Common/ToolCommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// --help is not in the usage's options. Parse handles it before any lookup, and the help lists it
// first.
const ToolOption kHelpOption = {"--help", nullptr, "print these lines and exit"};

std::string HelpLine(const ToolOption& option)
{
    // For example, {"--seed", "N", ...} becomes "  --seed N", padded to 26 columns before the help
    // text; snprintf cuts lines beyond 511 characters.
    const std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    char line[512];
    snprintf(line, sizeof(line), "%-26s %s\n", left.c_str(), option.help);
    return line;
}

// A finite number with nothing after it, as strtod reads it; false for an empty or partly numeric text.
bool ParseNumberText(const std::string& text, double& number)
{
    // strtod sets errno only on a range error, so it is cleared first. "12abc" stops at 'a',
    // "1e999" sets ERANGE, and "inf" and "nan" are not finite, so all three fail. Leading spaces
    // are accepted, as strtod skips them.
    errno = 0;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && *end == '\0' && std::isfinite(number);
}

std::string FormatNumber(double number)
{
    char text[64];
    // %.15g prints whole bounds without a fraction, so 2147483647 prints as "2147483647" and 0.5
    // as "0.5".
    snprintf(text, sizeof(text), "%.15g", number);
    return text;
}
} // namespace

bool ToolCommandLine::Parse(int argc, const char* const* argv)
{
    // Clearing both makes a second Parse start afresh.
    m_Values.clear();
    m_Operands.clear();
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // --help wins wherever it stands, unless an earlier argument already failed. The false
        // return with status 0 tells the caller to exit without error.
        if (argument == kHelpOption.name)
        {
            fputs(GetHelp().c_str(), stdout);
            m_ExitStatus = 0;
            return false;
        }
        // A lone "-" and any word not starting with '-' are operands, so an operand like "-5" is
        // rejected as an unknown option. As an option's value, it is taken below.
        if (argument.size() < 2 || argument[0] != '-')
        {
            m_Operands.push_back(argument);
            continue;
        }
        const ToolOption* option = FindOption(argument);
        if (!option)
            return Fail("unknown option '" + argument + "'"), false;
        // Repeating an option overwrites its value, so the last one given wins. The next argument
        // is taken as the value even when it starts with '-'.
        if (!option->value)
            m_Values[argument].clear();
        else if (i + 1 < argc)
            m_Values[argument] = argv[++i];
        else
            return Fail("missing " + std::string(option->value) + " after " + argument), false;
    }
    return true;
}

std::string ToolCommandLine::Get(const std::string& name, const std::string& fallback) const
{
    auto found = m_Values.find(name);
    return found == m_Values.end() ? fallback : found->second;
}

bool ToolCommandLine::ReadInteger(const std::string& name, int minimum, int maximum, int& value)
{
    // The value passed in is the default: when the option is absent, ReadBounded leaves number,
    // and so value, as it was. The cast is exact, since only in-range whole numbers get through.
    double number = value;
    if (!ReadBounded(name, minimum, maximum, true, number))
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ToolCommandLine::ReadNumber(const std::string& name, double minimum, double maximum, double& value)
{
    return ReadBounded(name, minimum, maximum, false, value);
}

bool ToolCommandLine::ReadBounded(const std::string& name, double minimum, double maximum, bool whole, double& value)
{
    if (!Has(name))
        return true;
    double number = 0;
    // With a range of 1 to 100, "0" fails the bounds and "3.5" fails the whole-number test, while
    // "7.0" passes as 7.
    if (ParseNumberText(Get(name), number) && number >= minimum && number <= maximum &&
        (!whole || number == std::floor(number)))
        return value = number, true;
    // For example: "bad value 'x' for --count: expected a whole number from 1 to 100".
    Fail("bad value '" + Get(name) + "' for " + name + ": expected " + (whole ? "a whole number" : "a number") +
         " from " + FormatNumber(minimum) + " to " + FormatNumber(maximum));
    return false;
}

int ToolCommandLine::Fail(const std::string& message)
{
    // The status is returned so that main can simply return Fail(...).
    fprintf(stderr, "%s: %s\nTry '%s --help' for the usage.\n", m_Usage.tool.c_str(), message.c_str(),
            m_Usage.tool.c_str());
    m_ExitStatus = kBadCommandLineStatus;
    return m_ExitStatus;
}

std::string ToolCommandLine::GetHelp() const
{
    std::string help;
    for (size_t i = 0; i < m_Usage.synopses.size(); ++i)
    {
        // A tool that takes no arguments has an empty usage line: its name alone.
        const std::string& synopsis = m_Usage.synopses[i];
        // For the synopses {""} of oxbel-classes this gives "usage: oxbel-classes". Later synopses
        // are indented seven spaces to line up under the first.
        help += (i == 0 ? "usage: " : "       ") + m_Usage.tool + (synopsis.empty() ? "" : " " + synopsis) + "\n";
    }
    help += m_Usage.description;
    help += HelpLine(kHelpOption);
    for (const ToolOption& option : m_Usage.options)
        help += HelpLine(option);
    return help;
}

const ToolOption* ToolCommandLine::FindOption(const std::string& name) const
{
    for (const ToolOption& option : m_Usage.options)
        if (name == option.name)
            return &option;
    return nullptr;
}
