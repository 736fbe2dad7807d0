// Resolves a level given by name or index to the level file and shared-assets file a load reads,
// and answers the application queries about settings, loading state and user folders. A lookup by
// name first tries a streamed "BuildPlayer-<name>" file, then falls back to the build settings'
// index and path. IsLevelFileAvailable accepts a path that is on disk or already loaded by the
// persistent manager. A failed lookup is explained by DescribeUnavailableLevel and reported. The
// manager-backed queries answer false, 0 or empty when their manager is absent.
#define OXBEL_LOG_FILE "Runtime/Misc/Player"
#include "Runtime/Misc/PlayerApplicationProperties.h"

#include <unistd.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/LevelLoaderHooks.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/UserFolders.h"

bool IsBuildPlayerLevelPresent(const std::string& name)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    // The streamed level counts as present only when the file "BuildPlayer-<name>" is loaded;
    // without a persistent manager it never is.
    return persistentManager && persistentManager->IsFileLoaded(Format("BuildPlayer-%s", name.c_str()));
}

bool IsLevelFileAvailable(const std::string& path)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    // The disk check comes first; a file the persistent manager has loaded also counts when
    // nothing is on disk.
    return IsRegularFile(path) || (manager && manager->IsFileLoaded(path));
}

std::string DescribeUnavailableLevel(const std::string& name, int index, const std::string& path)
{
    // Something that is no file stands where the level's file belongs: a folder, say. Loads by index give no name.
    std::string absolute = path.empty() ? std::string() : MakeAbsolutePath(path);
    // Something exists at a path that failed IsLevelFileAvailable, so it is no regular file; an
    // empty path skips straight to the not-in-build message.
    if (!absolute.empty() && access(absolute.c_str(), F_OK) == 0)
    {
        BuildSettings* buildSettings = GetBuildSettingsPtr();
        // Loads by index pass an empty name, so the build settings supply it: index 3 reports
        // GetLevelName(3).
        std::string levelName = name.empty() && buildSettings ? buildSettings->GetLevelName(index) : name;
        return Format("Level '%s' (%d) couldn't be loaded: its file '%s' is %s, not a level file", levelName.c_str(),
                      index, absolute.c_str(), IsDirectory(absolute) ? "a folder" : "no regular file");
    }
    return Format("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\nTo add a "
                  "level to the build settings use the menu File->Build Settings...",
                  name.c_str(), index);
}

bool GetLevelAndAssetPath(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                          int& levelIndex)
{
    // The outputs are reset first, so every false return leaves both paths empty and the index at
    // -1.
    levelPath.clear();
    assetPath.clear();
    levelIndex = -1;
    // Index -1 means a lookup by name. A streamed level wins over the build settings and keeps
    // levelIndex -1, with its shared assets in "BuildPlayer-<name>.sharedAssets".
    if (index == -1)
    {
        if (IsBuildPlayerLevelPresent(name))
        {
            levelPath = Format("BuildPlayer-%s", name.c_str());
            assetPath = Format("BuildPlayer-%s.sharedAssets", name.c_str());
            return true;
        }
    }
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    if (index == -1 && buildSettings)
        index = buildSettings->GetLevelIndex(name);
    std::string path = buildSettings ? buildSettings->GetLevelPathName(index) : std::string();
    // An empty path (no build settings, or none for this index) and a path found neither on disk
    // nor loaded fail alike.
    if (path.empty() || !IsLevelFileAvailable(path))
    {
        ReportLogMessageString(DescribeUnavailableLevel(name, index, path), 0, OXBEL_LOG_FILE, 281, kLogModeError);
        return false;
    }
    levelPath = path;
    levelIndex = index;
    // The shared assets are named by index: index 2 gives "sharedassets2.assets".
    assetPath = Format("sharedassets%d.assets", index);
    return true;
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->GetRunInBackground();
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // An unchanged value or missing settings does nothing; only a change is stored, and turning it
    // on resumes the player.
    if (settings == nullptr || settings->GetRunInBackground() == runInBackground)
        return;
    settings->SetRunInBackground(runInBackground);
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

int GetLevelCount()
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings ? buildSettings->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    // True while a load runs and also while one waits in the queue.
    return loader && loader->IsLoadingOrQueued();
}

std::string GetLoadedLevelName()
{
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    // The name for the index GetLoadedLevel answers, which is -1 before the first level.
    return buildSettings ? buildSettings->GetLevelName(GetLoadedLevel()) : std::string();
}

namespace
{
std::string ExistingFolderOrEmpty(const std::string& folder)
{
    // Answers the folder only when it is non-empty and CreateDirectoryRecursive reports success;
    // otherwise answers empty.
    return !folder.empty() && CreateDirectoryRecursive(folder) ? folder : std::string();
}
} // namespace

std::string GetTemporaryCachePath()
{
    return ExistingFolderOrEmpty(GetCachesFolder());
}

std::string GetPersistentDataPath()
{
    return ExistingFolderOrEmpty(GetDocumentsFolder());
}
