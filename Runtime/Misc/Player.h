#pragma once
#include <set>
#include <string>
#include <vector>

class Object;

// The player's pause states.
enum PlayerPauseState : int
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    kPlayerSuspended = 2, // by the system (the application lost focus)
};

// The level bookkeeping that survives level switches.
struct PlayerLevelState
{
    int loadedLevel = -1;            // index in the build settings' level list; -1 before the first level
    std::set<int> dontDestroyOnLoad; // instance IDs of the objects that survive level switches
};

// The engine's life on the main thread: start-up, the frame function, pause, quit and clean-up, and the level
// bookkeeping. The application shell drives it in this order: PlayerInitEngineNoGraphics, graphics device,
// PlayerInitEngineGraphics, input start, LoadFirstLevel, PlayerLoop once per paced frame, PlayerCleanup.
// Everything here runs on the main thread.

// Start-up. Each answers false after printing its failure line.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
void LoadFirstLevel();

// One frame: every phase of the engine in its fixed order. headless skips the mouse-inside-screen update, the
// presentation and the rendering; render asks for the render phase. A nested call is refused with a report.
// Always answers true.
bool PlayerLoop(bool headless = false, bool render = true);
// Presents the image of the last frame, for a run that ends after it: PlayerLoop presents each frame's image at
// the start of the next frame (a PlayerLoop after this one would present it again). Nothing before the first frame.
void PresentLastPlayerFrame();

// Stores the pause state and tells audio, time and scripts (OnApplicationPause). A request for kPlayerPaused
// while suspended is ignored; nothing happens before the global managers are loaded.
void SetPlayerPause(int state);
int IsPlayerPaused();

// Asks the game to quit: OnApplicationQuit to all active game objects, then networking and background loading
// stop. False when a script cancelled the quit (unless forceQuit).
bool NotifyPlayerQuit(bool forceQuit);
// Quits and cleans up; cleanupEverything also cleans up the engine and the scripting runtime. False when the
// quit was cancelled; the player then keeps running.
bool PlayerCleanup(bool cleanupEverything, bool forceQuit);

// Level bookkeeping.
void ResetLevelState(int loadedLevel);
const PlayerLevelState& GetPlayerLevelState();
int GetLoadedLevel();
// Keeps the object (and what it references) through level switches; null inserts 0.
void DontDestroyOnLoad(Object* object);
// Called by the background loader when a replacing level load is integrated on the main thread: destroys the
// old scene except the objects kept with DontDestroyOnLoad, completes the new level and sends
// OnLevelWasLoaded (level index).
void FinishLevelLoad(int levelIndex, const std::string& levelPath, const std::vector<int>& loadedIDs);

// Stored only; frame pacing is fixed.
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);

// For tests: forgets the frame state (first frame pending again, not inside a frame) and the pause state.
void ResetPlayerLoopState();
