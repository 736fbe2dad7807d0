#pragma once
#include <string>
#include <vector>

#include "Runtime/Misc/PreloadManagerOperation.h"

// Loads one level in the background: preloads what the shared-assets file's PreloadData lists, reads the
// shared-assets file and then the level file on the loading thread, and switches levels on the main thread.
// With an empty level path it only preloads and finishes on the loading thread. Progress reads 0 while
// queued and loading, 0.9 once read, 1.0 after the main-thread step.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum LoadMode
    {
        kLoadLevel = 0,         // the level replaces the loaded scene
        kLoadAdditiveLevel = 1, // added to it
        kLoadMainData = 2,      // the first level, loaded with the main data
    };

    // Creates and queues the operation; the caller owns one reference and must release it.
    static PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                            LoadMode mode, bool mustCompleteNextFrame);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Instance IDs of the level file's leading managers and of every object read from it.
    const std::vector<int>& GetLevelManagerIDs() const { return m_LevelManagerIDs; }
    const std::vector<int>& GetLevelObjectIDs() const { return m_LevelObjectIDs; }

    // The local identifiers of the level file to read, in file order: the leading managers the mode keeps
    // (level managers, or only the lightmap settings when adding), then every object from the first one that
    // is not a manager. managerCount receives the number of leading manager entries.
    static std::vector<int> BuildLevelLoadList(const std::vector<int>& localIdentifiers,
                                               const std::vector<int>& classIDs, LoadMode mode, int* managerCount);

private:
    PreloadLevelOperation() = default;
    void PreloadAssets();

    std::vector<int> m_PreloadAssets;
    int m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_AssetPath;
    LoadMode m_LoadMode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    std::vector<int> m_LevelManagerIDs;
    std::vector<int> m_LevelObjectIDs;
};
