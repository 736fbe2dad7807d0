#include "Runtime/Misc/EngineLevelLoader.h"

#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/StreamedDataFile.h"
#include "Runtime/Serialize/OxbelWebStream.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
const int kReadCacheCount = 2;
const char* const kBuiltinResourcesName = "library/oxbel default resources";
const char* const kMainDataPath = "mainData";
const char* const kFirstSharedAssetsPath = "sharedassets0.assets";
} // namespace

EngineLevelLoader& InstallEngineLevelLoader()
{
    static EngineLevelLoader* loader = new EngineLevelLoader();
    SetLevelLoaderHooks(loader);
    return *loader;
}

EngineLevelLoader::EngineLevelLoader() = default;

EngineLevelLoader::~EngineLevelLoader() = default;

void EngineLevelLoader::CreatePersistentManager(const std::string& dataFolder, const std::string& builtinResourcesPath)
{
    // Relative file names ("mainData", "level1", "Managed/...") are found in the data folder; when playing from a
    // stream, the stream's published files take the place of asset files of the same names.
    SetBasePath(dataFolder);
    PersistentManager* manager = new PathNamePersistentManager(kReadCacheCount);
    manager->SetPathRemap(kBuiltinResourcesName, builtinResourcesPath);
    if (!HasDataStream())
        return;
    // The global managers and the first scene come with the stream's first level: wait for it. A stream that
    // fails leaves "mainData" missing, and loading the global managers reports it.
    m_DataStream = std::make_unique<StreamedDataFile>();
    if (m_DataStream->Open(m_DataStreamPath))
        m_DataStream->WaitForFirstLevel();
}

bool EngineLevelLoader::InitializeEngine()
{
    return ::InitializeEngine();
}

std::string EngineLevelLoader::PreloadGlobalManagers(const std::string& mainDataPath)
{
    return ::PreloadGlobalManagers(mainDataPath);
}

bool EngineLevelLoader::InitializeEngineGraphics()
{
    return ::InitializeEngineGraphics();
}

std::string EngineLevelLoader::LoadGlobalManagers(const std::string& mainDataPath)
{
    return PlayerLoadGlobalManagers(mainDataPath);
}

void EngineLevelLoader::CreateSharedHiddenTransform()
{
    // The renderers' shared fallback transform belongs to the rendering side, which creates it when it
    // needs one.
}

void EngineLevelLoader::LoadFirstLevel()
{
    FindManagersForTable();
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(kMainDataPath, kFirstSharedAssetsPath, 0,
                                                                        PreloadLevelOperation::kLoadMainData, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
}

void EngineLevelLoader::UpdateWebStreams()
{
    ::UpdateWebStreams();
    if (m_DataStream)
        m_DataStream->ReportError();
}

void EngineLevelLoader::UpdatePreloadingForFrame()
{
    GetPreloadManager().UpdatePreloadingForFrame();
}

bool EngineLevelLoader::IsLoadingOrQueued()
{
    return GetPreloadManager().IsLoadingOrQueued();
}

void EngineLevelLoader::UnloadSceneObjects()
{
    ::UnloadSceneObjects();
}

void EngineLevelLoader::CompleteLevelLoad(const std::string& levelPath, const std::vector<int>& loadedIDs)
{
    ::CompleteLevelLoad(levelPath, loadedIDs);
}

void EngineLevelLoader::StopPreloadManager()
{
    ::StopPreloadManager();
}

void EngineLevelLoader::CleanupPreloadManager()
{
    ::CleanupPreloadManager();
}

void EngineLevelLoader::CleanupEngine()
{
    ::CleanupEngine();
}

void EngineLevelLoader::DeletePersistentManager()
{
    // The stream's files read from its memory: they go first.
    m_DataStream.reset();
    delete GetPersistentManagerPtr();
}
