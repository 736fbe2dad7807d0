#pragma once
#include <string>
#include <vector>

class GameManager;

// The engine's start-up and shutdown below graphics and the bookkeeping around loading data: filling the
// manager table from the main data file, destroying the old scene and finishing a replacing, additive or
// main-data load. Main thread only.

// Registers and initialises the classes, numbers the messages, fills the manager table's class IDs and the
// default tags and layers. True.
bool InitializeEngine();
// Loads the managers needed before graphics (slots 0, 1, 11, 6, 13); an error text, empty on success.
std::string PreloadGlobalManagers(const std::string& mainDataPath);
// Runs once; later calls answer true at once.
bool InitializeEngineGraphics();
// Fills the global slots 0 to 16, creating default managers for what the file lacks; an error text, empty on
// success. Then file objects and run-time objects continue from the ranges after the managers.
std::string PlayerLoadGlobalManagers(const std::string& mainDataPath);
void CleanupEngine();

// Fills every slot with the one live manager of its class; the complaint text names global classes with no
// or several live managers.
std::string FindManagersForTable();
// A fresh manager of the class, reset, told it has loaded (mode 0) and named after its class.
GameManager* CreateDefaultManager(int classID);

// Level bookkeeping.
// Live game objects that are neither persistent nor marked do-not-save.
void CollectSceneGameObjects(std::vector<int>& instanceIDs);
void CollectLevelManagers(std::vector<int>& instanceIDs);
// Destroys the current scene before a replacing level load; do-not-save objects, assets and global managers
// survive.
void UnloadSceneObjects();
// Checks the objects a load brought and refills the whole manager table.
void ValidateLoadedManagers(const std::vector<int>& loadedIDs);
void CompleteLevelLoad(const std::string& levelPath, const std::vector<int>& loadedIDs);
// loadedIDs may be null.
void CompleteAdditiveLevelLoad(const std::string& levelPath, const std::vector<int>* loadedIDs);
void CompleteMainDataLoad(const std::vector<int>& loadedIDs);
void RefreshAfterLevelLoad();
// Frees every object, managers last; for engine clean-up.
void DestroyAllObjects();

// Whether InitializeEngineGraphics has run.
bool IsEngineGraphicsInitialized();
