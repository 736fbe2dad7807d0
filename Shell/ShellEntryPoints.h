#pragma once
#include <string>

struct ViewSnapshot;

// The C entry points through which the application shell drives the engine, so that the shell's platform
// objects and the engine stay apart. Main thread.

// Starts the engine over the bundle: scripting runtime, engine, graphics device, graphics, input, first level,
// the initial orientation. On failure prints its line ("   engine intialization failed\n" ...) and answers
// false; the caller then ends the process with status 1.
bool PlayerStartup(const std::string& bundlePath);
// Before start-up: the asset files come from this web stream file instead of the bundle's data folder (which
// still holds the managed assemblies and the built-in resources).
void SetPlayerDataStream(const std::string& streamPath);
// After start-up: the engine's clock (game time, and real time as scripts see it) is the application's clock,
// which a headless run makes advance by whole frames.
void ShellFollowApplicationClock();
// Unless paused: ages the touches and emulates the mouse.
void ShellUpdateInput();
// Unless paused: one player-loop frame. True when the game asked to quit during it (the player is then cleaned
// up and the caller ends the process with status 0).
bool ShellPlayerLoop();
// Suspends (true) or resumes the player, then writes the preferences to storage. Plug-ins call it around
// their modal views.
void ShellSetPause(bool paused);
// The GL view's current contents, read back from its colour buffer and turned upright for the screen
// orientation; false when there is no view yet. Plug-ins take screenshots with it.
bool ShellTakeViewSnapshot(ViewSnapshot& snapshot);
// Gives the native plug-in packages the shell's pause and snapshot entries.
void InstallPluginHostCalls();
// Full clean-up with forced quit.
void ShellCleanup();
