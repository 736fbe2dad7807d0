#pragma once
#include <memory>

#include "Runtime/Serialize/LevelLoaderHooks.h"

class StreamedDataFile;

// The engine's loading subsystem as the player sees it: start-up and clean-up of the engine below graphics,
// the global managers, the first level, background loading and level switches. Installed once at start-up
// with InstallEngineLevelLoader (before PlayerInitEngineNoGraphics). Main thread only.
class EngineLevelLoader : public LevelLoaderHooks
{
public:
    EngineLevelLoader();
    ~EngineLevelLoader() override;

    void CreatePersistentManager(const std::string& dataFolder, const std::string& builtinResourcesPath) override;
    bool HasDataStream() override { return !m_DataStreamPath.empty(); }
    bool InitializeEngine() override;
    std::string PreloadGlobalManagers(const std::string& mainDataPath) override;
    bool InitializeEngineGraphics() override;
    std::string LoadGlobalManagers(const std::string& mainDataPath) override;
    void CreateSharedHiddenTransform() override;
    void LoadFirstLevel() override;

    void UpdateWebStreams() override;
    void UpdatePreloadingForFrame() override;
    bool IsLoadingOrQueued() override;

    void UnloadSceneObjects() override;
    void CompleteLevelLoad(const std::string& levelPath, const std::vector<int>& loadedIDs) override;

    void StopPreloadManager() override;
    void CleanupPreloadManager() override;
    void CleanupEngine() override;
    void DeletePersistentManager() override;

    // Plays from a web stream file instead of the data folder's asset files (set before start-up).
    void SetDataStream(const std::string& streamPath) { m_DataStreamPath = streamPath; }

private:
    std::string m_DataStreamPath;
    std::unique_ptr<StreamedDataFile> m_DataStream;
};

// Installs the process-wide loader as the player's level-loader hooks and answers it.
EngineLevelLoader& InstallEngineLevelLoader();
