/*
 * Parses the player's command line into ShellOptions by looking up each argument in one table of
 * option specs, and builds the help text from the same table. Each spec is either a switch, whose
 * setter flips a flag, or an option that takes the next argument as its value. That value goes to
 * a parser that stores it or rejects bad text. ParseShellOptions walks argv once, left to right,
 * and stops at the first error with a message built from the spec's expected text; GetShellHelp
 * prints the specs in table order.
 */
#include "Shell/ShellOptions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
// Stores a value's text in the options; false when the text is no valid value of the option.
using ValueParser = bool (*)(const char* text, ShellOptions& options);

// One option of the command line: its name, the placeholder of its value (null for a switch), what a bad value
// should have been, and its line in the help.
struct OptionSpec
{
    // FindOption matches this against the whole argument text, such as "--frames"; a "--frames=5"
    // form is not recognised.
    const char* name;
    // The placeholder shown after the name in the help; null for switches.
    const char* value;
    // Appended to missing-value and bad-value errors; null for switches, which never reach those
    // errors.
    const char* expected;
    const char* help;
    // Set for switches only; when it is non-null the option takes no value and parseValue is never
    // read.
    void (*setSwitch)(ShellOptions& options);
    // Set for value options only; it is called with the argument that follows the name.
    ValueParser parseValue;
};

// The software renderer's framebuffers go up to 16384 pixels a side: a larger screen would only fail later,
// when the graphics device starts.
const float kMaxScreenPixels = 16384;

bool ParseScreen(const char* text, ShellOptions& options)
{
    // Scale starts at 1, so "320x480", which matches only two fields, keeps a scale of 1.
    float width = 0, height = 0, scale = 1;
    char rest = 0;
    // A count of 2 is a size alone and 3 is a size with a scale. A fourth match means a character
    // followed the scale, as in "320x480@2x", and is rejected.
    int count = sscanf(text, "%fx%f@%f%c", &width, &height, &scale, &rest);
    // Written as a negated conjunction so that NaN values, which fail every comparison, are
    // rejected too.
    if (count < 2 || count > 3 || !(width >= 1 && height >= 1 && scale > 0 && scale <= 8))
        return false;
    // The limit applies to size times scale: 320x480@2 gives 640x960 and passes, while 10000x480@2
    // gives 20000 pixels wide and fails.
    if (!(width * scale <= kMaxScreenPixels && height * scale <= kMaxScreenPixels))
        return false;
    options.hasScreen = true;
    options.screenWidth = width;
    options.screenHeight = height;
    options.screenScale = scale;
    return true;
}

// A whole number from 1 to INT_MAX, nothing else on the text.
bool ParseCount(const char* text, int& count)
{
    // strtol reports overflow only through errno, so errno is cleared first; ERANGE then rejects
    // values beyond the range of long.
    errno = 0;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    // end == text means there were no digits, and a nonzero *end means trailing text such as "5x";
    // zero and negative counts are refused too.
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > INT_MAX)
        return false;
    count = static_cast<int>(value);
    return true;
}

bool SetText(const char* text, std::string& target)
{
    target = text;
    // An empty argument counts as a bad value, so "--bundle ''" fails instead of quietly keeping
    // the default.
    return !target.empty();
}

// The name becomes a folder of the user's data folder: no separators, nothing that climbs out of it.
bool ParseName(const char* text, ShellOptions& options)
{
    std::string name = text;
    // "." and ".." pass the character check below but would name the data folder itself or its
    // parent, so they are refused here.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    options.applicationName = name;
    return true;
}

const char* const kPathExpected = "a path";

// Table order is help order. Every entry sets exactly one of setSwitch and parseValue, and each
// name appears once, so FindOption's first match is the only match.
const OptionSpec kOptions[] = {
    {"--help", nullptr, nullptr, "print these lines and exit", [](ShellOptions& o) { o.isHelpAsked = true; }, nullptr},
    {"--version", nullptr, nullptr, "print the engine version and exit",
     [](ShellOptions& o) { o.isVersionAsked = true; }, nullptr},
    {"--headless", nullptr, nullptr, "run without a window even where there is a display",
     [](ShellOptions& o) { o.isHeadless = true; }, nullptr},
    {"--bundle", "FOLDER", kPathExpected,
     "the folder whose Data folder is played (default: beside grimbly, or the build's game)", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.bundlePath); }},
    {"--home", "FOLDER", kPathExpected, "the home folder for preferences and documents", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.homePath); }},
    {"--name", "NAME", "a name of letters, digits, '.', '_' or '-'",
     "the application's name, which names its home folder (default: Grimbly)", nullptr, &ParseName},
    {"--events", "FILE", kPathExpected, "play the timed touches, keys and quit of an event script", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.eventsPath); }},
    {"--stream", "FILE", kPathExpected, "play the asset files of a web stream file as they decompress", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.streamPath); }},
    {"--screen", "WxH[@S]",
     "a size in points of at least 1x1 and a scale above 0 up to 8, at most 16384 pixels (size times scale) each way, "
     "such as 320x480@2",
     "the device's screen: its size in points (either way round) and pixels per point", nullptr, &ParseScreen},
    {"--device", "ID", "a machine identifier", "the machine identifier the device reports (its model)", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.deviceIdentifier); }},
    {"--frames", "N", "a whole number of 1 or more", "quit after N frames", nullptr,
     [](const char* t, ShellOptions& o) { return ParseCount(t, o.frameLimit); }},
    {"--png-dir", "FOLDER", kPathExpected, "save presented frames, upright, as FOLDER/frame-NNNNN.png", nullptr,
     [](const char* t, ShellOptions& o) { return SetText(t, o.pngFolder); }},
    {"--png-every", "K", "a whole number of 1 or more", "save only every K-th presented frame", nullptr,
     [](const char* t, ShellOptions& o) { return ParseCount(t, o.pngEvery); }},
    {"--no-pacing", nullptr, nullptr, "run frames back to back instead of at 30 a second",
     [](ShellOptions& o) { o.isPacing = false; }, nullptr},
    {"--audio-wav", "FILE", kPathExpected, "write the sound into a WAV file (1/30 s per frame) instead of playing it",
     nullptr, [](const char* t, ShellOptions& o) { return SetText(t, o.audioWavPath); }},
    {"--report-timing", nullptr, nullptr, "report the first frame and the quit; print start-up time and frame rate",
     [](ShellOptions& o) { o.reportsTiming = true; }, nullptr},
    {"--report-frames", nullptr, nullptr, "print a line at every presented frame with the milliseconds since the last",
     [](ShellOptions& o) { o.reportsFrames = true; }, nullptr},
};

const OptionSpec* FindOption(const std::string& name)
{
    // A linear scan over the 17 entries, comparing whole strings.
    for (const OptionSpec& option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}
} // namespace

bool ParseShellOptions(int argc, const char* const* argv, ShellOptions& options, std::string& error)
{
    // Index 0 is the program name. Options may repeat, and the last value wins; when an error
    // stops the loop, options keeps whatever the earlier arguments set.
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        const OptionSpec* option = FindOption(name);
        if (!option)
        {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (option->setSwitch)
        {
            option->setSwitch(options);
            continue;
        }
        // A value option given as the last argument has nothing to consume.
        if (i + 1 >= argc)
        {
            error = "missing value after " + name + " (" + option->expected + ")";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so "--bundle --help"
        // sets bundlePath to "--help" and the help switch is never seen.
        const char* value = argv[++i];
        if (!option->parseValue(value, options))
        {
            error = "bad value '" + std::string(value) + "' for " + name + ": expected " + option->expected;
            return false;
        }
    }
    return true;
}

std::string GetShellHelp()
{
    std::string help = "usage: grimbly [OPTION]...\n"
                       "Plays the game of the bundle's Data folder, in a window where there is a display.\n"
                       "In a window: F11 or Alt+Enter switches full screen; the mouse is the finger.\n";
    for (const OptionSpec& option : kOptions)
    {
        // Every name plus placeholder is at most 18 characters, under the 24-character column, so
        // the help texts line up.
        std::string left = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        char line[256];
        snprintf(line, sizeof(line), "%-24s %s\n", left.c_str(), option.help);
        help += line;
    }
    return help;
}
