#pragma once
#include <string>
#include <vector>

// What the player's start-up, level switch and shutdown ask of the engine initialisation, the level loader and
// the background loader. The loading subsystem implements it and installs itself with SetLevelLoaderHooks; with
// nothing installed start-up fails cleanly and the level switch only does its own bookkeeping. Main thread only.
class LevelLoaderHooks
{
public:
    virtual ~LevelLoaderHooks() = default;

    // Start-up, in this order.
    // Creates the persistent manager over the data folder and remaps the built-in resources file to
    // builtinResourcesPath.
    virtual void CreatePersistentManager(const std::string& dataFolder, const std::string& builtinResourcesPath) = 0;
    // The player's asset files come from a web stream (opened by CreatePersistentManager), not the data folder.
    virtual bool HasDataStream() { return false; }
    virtual bool InitializeEngine() = 0;
    // Both answer an error text, empty on success.
    virtual std::string PreloadGlobalManagers(const std::string& mainDataPath) = 0;
    virtual bool InitializeEngineGraphics() = 0;
    virtual std::string LoadGlobalManagers(const std::string& mainDataPath) = 0;
    virtual void CreateSharedHiddenTransform() = 0;
    // Refills the manager table, loads "mainData" with "sharedassets0.assets" as level 0 and waits for it.
    virtual void LoadFirstLevel() = 0;

    // Once per frame, before the scene update.
    virtual void UpdateWebStreams() = 0;
    virtual void UpdatePreloadingForFrame() = 0;
    virtual bool IsLoadingOrQueued() = 0;

    // Level switch.
    virtual void UnloadSceneObjects() = 0;
    virtual void CompleteLevelLoad(const std::string& levelPath, const std::vector<int>& loadedIDs) = 0;

    // Shutdown, in this order.
    virtual void StopPreloadManager() = 0;
    virtual void CleanupPreloadManager() = 0;
    virtual void CleanupEngine() = 0;
    virtual void DeletePersistentManager() = 0;
};

inline LevelLoaderHooks*& LevelLoaderHooksSlot()
{
    static LevelLoaderHooks* hooks = nullptr;
    return hooks;
}
inline LevelLoaderHooks* GetLevelLoaderHooks()
{
    return LevelLoaderHooksSlot();
}
inline void SetLevelLoaderHooks(LevelLoaderHooks* hooks)
{
    LevelLoaderHooksSlot() = hooks;
}
