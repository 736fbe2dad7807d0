#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AppModalAnswer;
struct AppModalView;

// One answer of a native plug-in package: the receiver object's name, the method and its one text argument.
struct PluginAnswer
{
    std::string receiver;
    std::string method;
    std::string text;
};

// The game view's image: width x height RGB pixels, rows bottom first.
struct ViewSnapshot
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// What the native plug-in packages need of the player they are linked into. The defaults work without a
// player: answers go to the engine's plug-in message queue, pausing does nothing, there is no snapshot, URLs are
// handed to the application, the clock is the system's. The shell installs the player's calls at start-up,
// tests their own; set them on the main thread before the packages are used.
struct PluginHost
{
    // Any thread (the packages call it from their worker): queues the answers in order, in one delivery.
    std::function<void(const std::vector<PluginAnswer>&)> queueAnswers;
    // Main thread: suspends (true) or resumes the player around modal views.
    std::function<void(bool)> setPause;
    // Main thread: the game view's current image; false when there is none.
    std::function<bool(ViewSnapshot&)> takeSnapshot;
    // Main thread: hands a URL to the system.
    std::function<bool(const std::string&)> openURL;
    // Any thread: seconds since 2001-01-01 00:00:00 UTC.
    std::function<double()> absoluteTime;
    // The application's version, as the review prompt remembers it.
    std::string bundleVersion = "1.0";
};

PluginHost& GetPluginHost();
// Restores the defaults (tests).
void ResetPluginHost();

// Seconds between 1970-01-01 and 2001-01-01 (UTC).
constexpr double kAbsoluteTimeEpochOffset = 978307200.0;
// The host's clock as seconds since 1970-01-01 UTC.
double PluginUnixTime();

// Any thread: the worker queues the answers as one delivery, after every answer posted before them.
void PostAnswers(std::vector<PluginAnswer> answers);
void PostAnswer(const char* receiver, const char* method, const std::string& text);
// Any thread: runs the operation on the worker and queues the answers it returns as one delivery.
void AnswerFromWorker(std::function<std::vector<PluginAnswer>()> operation);

// Main thread: shows a package's modal view. A pausing view suspends the player while it is up; every view
// resumes it when it closes, after done ran.
void PresentPackageView(AppModalView view, bool pausesPlayer, std::function<void(const AppModalAnswer&)> done);

// Player IDs travel between scripts and packages joined by ","; split, empty parts kept.
std::vector<std::string> SplitJoinedIds(const std::string& joined);

// A text result for the scripting runtime, which takes the buffer over and frees it: a malloc'ed copy.
char* CopyResultText(const std::string& text);
// A text argument from a script: a null pointer reads as the empty text.
std::string ArgumentText(const char* text);
