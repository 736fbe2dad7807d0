#pragma once
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// What was built into the player: the levels in build order, the engine version the data was built with and
// build options. A global settings manager in slot 11 of the manager table, read from "mainData".
class BuildSettings : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(BuildSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(BuildSettings)
    BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    // Rebuilds the level file paths (level 0 lives in "mainData", level i in "level<i-1>") and the packed
    // version number. There is always at least one level.
    void DidLoad(int mode) override;

    // Empty outside 0 .. level count - 1.
    std::string GetLevelPathName(int index) const;
    // The last path component of the level's scene path without its extension; empty outside the range.
    std::string GetLevelName(int index) const;
    // The first level whose name equals name ignoring ASCII case; -1 when none does.
    int GetLevelIndex(const std::string& name) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }

    unsigned int GetPackedVersion() const { return m_PackedVersion; }
    const std::string& GetVersion() const { return m_Version; }
    bool GetEnableDynamicBatching() const { return enableDynamicBatching; }
    bool GetIsDebugBuild() const { return isDebugBuild; }
    const std::vector<std::string>& GetLevels() const { return levels; }
    // For the data builder and tests; takes effect at the next DidLoad.
    void SetLevels(const std::vector<std::string>& scenePaths) { levels = scenePaths; }
    void SetEnableDynamicBatching(bool enable) { enableDynamicBatching = enable; }

private:
    std::vector<std::string> levels;
    bool enableDynamicBatching;
    bool isDebugBuild;
    std::string m_Version;
    std::vector<std::string> m_LevelPaths;
    unsigned int m_PackedVersion;
};

// Packs a version string such as "3.3.0f4" into a comparable number: major tens and units, minor, patch in
// one nibble each from the top, then the release type (a 0x4000, b 0x6000, d 0x2000, f or r 0x8000) and three
// build digits. A missing part counts 0, a missing type letter counts as "r"; "" gives 0.
unsigned int VersionStringToNumber(const std::string& version);
