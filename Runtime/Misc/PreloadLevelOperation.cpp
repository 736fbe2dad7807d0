/*
 * Runs a level load in two halves. LoadLevel builds the operation and queues it with the preload
 * manager. Perform reads the shared assets, their preload list and the level's objects through the
 * persistent manager's threaded loads, recording the loaded instance IDs. IntegrateMainThread then
 * uploads pending textures and completes the load according to the mode. Progress reads 0.9 after
 * Perform reads the level and 1 once the load is finished.
 */
#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/PendingTextureUploads.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerApplicationProperties.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
const int kLightmapSettingsClassID = 157;
// The progress shown once the level's objects are read, before integration.
const float kReadProgress = 0.9f;
} // namespace

PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const std::string& levelPath, const std::string& assetPath,
                                                        int levelIndex, LoadMode mode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_AssetPath = assetPath;
    operation->m_LoadMode = mode;
    operation->m_LevelIndex = levelIndex;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

std::vector<int> PreloadLevelOperation::BuildLevelLoadList(const std::vector<int>& localIdentifiers,
                                                           const std::vector<int>& classIDs, LoadMode mode,
                                                           int* managerCount)
{
    std::vector<int> list;
    size_t i = 0;
    // Scans the leading run of managers; classIDs must have one entry per identifier. For IDs 1..4
    // with classes global, level manager, other, level manager, kLoadLevel skips 1, keeps 2 and
    // stops at 3, giving [2,3,4] with managerCount 1.
    for (; i < localIdentifiers.size(); ++i)
    {
        int classID = classIDs[i];
        if (IsDerivedFromClassID(classID, ClassID(LevelGameManager)))
        {
            // Additive loads keep the new level's managers out, except the lightmap settings
            // class.
            if (mode != kLoadAdditiveLevel || classID == kLightmapSettingsClassID)
                list.push_back(localIdentifiers[i]);
        }
        else if (!IsDerivedFromClassID(classID, ClassID(GlobalGameManager)))
            break;
    }
    *managerCount = static_cast<int>(list.size());
    // Everything from the first non-manager on follows in file order, so the first managerCount
    // entries are the managers.
    list.insert(list.end(), localIdentifiers.begin() + static_cast<std::ptrdiff_t>(i), localIdentifiers.end());
    return list;
}

void PreloadLevelOperation::PreloadAssets()
{
    PersistentManager& persistent = GetPersistentManager();
    if (!m_AssetPath.empty())
    {
        // The preload list sits at local file ID 1 of the shared-assets file.
        int preloadID = persistent.InstanceIDForPathAndFileID(m_AssetPath, 1);
        // An object already in memory is reused; otherwise it is loaded on this thread.
        Object* object = InstanceIDToObjectLocked(preloadID);
        if (!object)
            object = persistent.LoadObjectThreaded(preloadID);
        // A shared-assets file without a preload list at ID 1 preloads nothing.
        if (PreloadData* preload = DynamicCastByClassID<PreloadData>(object))
            for (const PPtr<Object>& asset : preload->GetAssets())
                m_PreloadAssets.push_back(asset.GetInstanceID());
    }
    // This also runs with an empty list, loading nothing.
    persistent.LoadObjectsThreaded(m_PreloadAssets.data(), static_cast<int>(m_PreloadAssets.size()));
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& persistent = GetPersistentManager();
    // A level may come without shared assets: a missing file is skipped silently. One that exists and cannot be
    // read is still reported when it is opened.
    if (!m_AssetPath.empty() && !IsLevelFileAvailable(m_AssetPath))
        m_AssetPath.clear();
    PreloadAssets();
    // Without a level path only the assets are preloaded; the operation finishes at once with
    // progress 1.
    if (m_LevelPath.empty())
    {
        persistent.AllowIntegrationAndWait();
        m_Progress = 1.0f;
        m_IsDone = true;
        return;
    }

    if (!m_AssetPath.empty())
        persistent.LoadFileCompletelyThreaded(m_AssetPath, nullptr, nullptr, -1, false);
    persistent.AllowIntegrationAndWait();

    std::vector<int> loadList;
    int managerCount = 0;
    // The level file's identifiers and class IDs are read under the persistent manager's lock; a
    // file that is not loaded leaves the list empty and managerCount 0.
    persistent.Lock();
    if (SerializedFile* file = persistent.GetSerializedFile(m_LevelPath))
    {
        std::vector<int> localIdentifiers;
        file->GetAllFileIDs(localIdentifiers);
        std::vector<int> classIDs;
        classIDs.reserve(localIdentifiers.size());
        for (int localIdentifier : localIdentifiers)
            classIDs.push_back(file->GetClassID(localIdentifier));
        loadList = BuildLevelLoadList(localIdentifiers, classIDs, m_LoadMode, &managerCount);
    }
    persistent.Unlock();

    // One slot per requested object, zero-filled, receives the loaded instance IDs.
    m_LevelObjectIDs.assign(loadList.size(), 0);
    if (!loadList.empty())
        persistent.LoadFileCompletelyThreaded(m_LevelPath, loadList.data(), m_LevelObjectIDs.data(),
                                              static_cast<int>(loadList.size()), true);
    // The first managerCount instance IDs are the managers, following BuildLevelLoadList's order.
    m_LevelManagerIDs.assign(m_LevelObjectIDs.begin(), m_LevelObjectIDs.begin() + managerCount);
    m_Progress = kReadProgress;
}

void PreloadLevelOperation::IntegrateMainThread()
{
    // Textures are uploaded before the objects that use them are integrated.
    UploadPendingTextures();
    // Additive loads pass every loaded object; replacing and main-data loads pass only the
    // managers.
    switch (m_LoadMode)
    {
    case kLoadAdditiveLevel:
        GetPersistentManager().IntegrateAllThreadedObjects();
        CompleteAdditiveLevelLoad(m_LevelPath, &m_LevelObjectIDs);
        break;
    case kLoadLevel:
        FinishLevelLoad(m_LevelIndex, m_LevelPath, m_LevelManagerIDs);
        break;
    case kLoadMainData:
        CompleteMainDataLoad(m_LevelManagerIDs);
        break;
    }
    m_Progress = 1.0f;
    m_IsDone = true;
}
