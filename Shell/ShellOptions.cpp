#include "Shell/ShellOptions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{
bool ParseScreen(const char* text, ShellOptions& options)
{
    float width = 0, height = 0, scale = 1;
    char rest = 0;
    int count = sscanf(text, "%fx%f@%f%c", &width, &height, &scale, &rest);
    if (count < 2 || count > 3 || !(width >= 1 && height >= 1 && scale > 0 && scale <= 8))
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
    errno = 0;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > INT_MAX)
        return false;
    count = static_cast<int>(value);
    return true;
}

// Options without a value; false when name is none of them.
bool ParseSwitch(const std::string& name, ShellOptions& options)
{
    if (name == "--headless")
        options.isHeadless = true;
    else if (name == "--no-pacing")
        options.isPacing = false;
    else if (name == "--report-timing")
        options.reportsTiming = true;
    else if (name == "--report-frames")
        options.reportsFrames = true;
    else
        return false;
    return true;
}

bool TakesValue(const std::string& name)
{
    static const char* const kNames[] = {"--bundle",    "--home",   "--events",    "--device",   "--png-dir",
                                         "--screen",    "--frames", "--png-every", "--audio-wav", "--stream"};
    for (const char* known : kNames)
        if (name == known)
            return true;
    return false;
}

bool ParseValue(const std::string& name, const char* value, ShellOptions& options)
{
    if (name == "--bundle")
        options.bundlePath = value;
    else if (name == "--home")
        options.homePath = value;
    else if (name == "--events")
        options.eventsPath = value;
    else if (name == "--device")
        options.deviceIdentifier = value;
    else if (name == "--png-dir")
        options.pngFolder = value;
    else if (name == "--audio-wav")
        options.audioWavPath = value;
    else if (name == "--stream")
        options.streamPath = value;
    else if (name == "--screen")
        return ParseScreen(value, options);
    else if (name == "--frames")
        return ParseCount(value, options.frameLimit);
    else if (name == "--png-every")
        return ParseCount(value, options.pngEvery);
    else
        return false;
    return *value != '\0';
}
} // namespace

bool ParseShellOptions(int argc, const char* const* argv, ShellOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string name = argv[i];
        if (ParseSwitch(name, options))
            continue;
        if (!TakesValue(name))
        {
            error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= argc)
        {
            error = "missing value after " + name;
            return false;
        }
        const char* value = argv[++i];
        if (!ParseValue(name, value, options))
        {
            error = "bad option " + name + " '" + value + "'";
            return false;
        }
    }
    return true;
}

const char* GetShellUsage()
{
    return "usage: grimbly [--headless] [--bundle folder] [--home folder] [--events script] [--stream file]\n"
           "               [--screen WIDTHxHEIGHT@SCALE] [--device machine-identifier]\n"
           "               [--frames N] [--png-dir folder] [--png-every K] [--no-pacing] [--report-timing]\n"
           "               [--report-frames] [--audio-wav file]\n"
           "  --screen WxH@S  the device's screen: its size in points (either way round) and pixels per point\n"
           "  --stream F      play the asset files of the web stream file F as they decompress\n"
           "  --frames N      quit after N frames\n"
           "  --png-dir D     save presented frames as D/frame-NNNNN.png (every K-th with --png-every K)\n"
           "  --no-pacing     run frames back to back instead of at 30 per second\n"
           "  --audio-wav F   write the sound into the WAV file F instead of playing it, 1/30 s of it per frame\n"
           "  --report-timing announce the first presented frame and the quit as they happen; print the time to\n"
           "                  the first presented frame and the frame rate at the end\n"
           "  --report-frames print a line at every presented frame with the milliseconds since the one before\n";
}
