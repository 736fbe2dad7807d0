#pragma once
#include <string>

// What the command line of the player asks for. Parsed once by main before anything starts.
struct ShellOptions
{
    bool isHelpAsked = false;    // --help: print the options and stop
    bool isVersionAsked = false; // --version: print the engine version and stop
    bool isHeadless = false;
    std::string bundlePath;      // empty: the executable's folder
    std::string homePath;        // empty: the platform's default home folder
    std::string applicationName; // empty: the game's; names the default home folder
    std::string eventsPath;      // a script of timed platform events (touches, quit ...)
    std::string streamPath;      // a web stream file to play instead of the data folder's asset files
    std::string deviceIdentifier;
    bool hasScreen = false;   // --screen given: the three values below hold
    float screenWidth = 0.0F; // points
    float screenHeight = 0.0F;
    float screenScale = 1.0F;
    int frameLimit = 0;         // frames to run before quitting; 0 runs until the game or the platform quits
    std::string pngFolder;      // empty: presented frames are not saved
    std::string audioWavPath;   // empty: sound goes to the sound card (when there is one)
    int pngEvery = 1;           // save every k-th presented frame
    bool isPacing = true;       // false runs frames back to back (measurements)
    bool reportsTiming = false; // print start-up and frame-rate figures at the end
    bool reportsFrames = false; // print every present with the time since the one before (measurements)
};

// Fills options from argv. False with a message that names the bad argument and says what it should be (unknown
// option, missing value, a value of the wrong form or out of range).
bool ParseShellOptions(int argc, const char* const* argv, ShellOptions& options, std::string& error);
// What --help prints: the usage line, then every option with one line each.
std::string GetShellHelp();
