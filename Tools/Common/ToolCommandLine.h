#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

// The exit status of a tool whose command line is wrong.
constexpr int kBadCommandLineStatus = 2;

// One option of a tool's command line: its name ("--jobs"), the placeholder of its value ("N"; null for a switch)
// and its line in the help.
struct ToolOption
{
    const char* name;
    const char* value;
    const char* help;
};

// What a tool's help says: its name, its usage lines (what follows the name), what it does (lines ending in a
// newline) and its options. "--help" is every tool's own and needs no entry.
struct ToolUsage
{
    std::string tool;
    std::vector<std::string> synopses;
    std::string description;
    std::vector<ToolOption> options;
};

// A tool's command line read against its usage, so that every tool answers alike: --help prints the usage on
// standard output (exit status 0); an unknown option, an option without its value or a bad value prints what is
// wrong and where to look on standard error (exit status 2). Operands (arguments that are no option) may stand
// before, between and after options; a later option replaces an earlier one of the same name.
class ToolCommandLine
{
public:
    explicit ToolCommandLine(ToolUsage usage) : m_Usage(std::move(usage)) {}

    // True when the tool goes on; otherwise it ends with GetExitStatus() (0 after --help), all said already.
    bool Parse(int argc, const char* const* argv);
    int GetExitStatus() const { return m_ExitStatus; }

    bool Has(const std::string& name) const { return m_Values.count(name) != 0; }
    // The option's value, or fallback when it was not given.
    std::string Get(const std::string& name, const std::string& fallback = "") const;
    // The option's value as a whole number from minimum to maximum, left as it is when the option was not given.
    // False, the fault told, for any other text.
    bool ReadInteger(const std::string& name, int minimum, int maximum, int& value);
    // The same for a decimal number.
    bool ReadNumber(const std::string& name, double minimum, double maximum, double& value);
    const std::vector<std::string>& GetOperands() const { return m_Operands; }

    // Tells the fault and where to look on standard error; answers the exit status of a bad command line.
    int Fail(const std::string& message);
    // The usage lines, the description and a line for each option.
    std::string GetHelp() const;

private:
    const ToolOption* FindOption(const std::string& name) const;
    bool ReadBounded(const std::string& name, double minimum, double maximum, bool whole, double& value);

    ToolUsage m_Usage;
    std::map<std::string, std::string> m_Values; // a switch has an empty value
    std::vector<std::string> m_Operands;
    int m_ExitStatus = 0;
};
