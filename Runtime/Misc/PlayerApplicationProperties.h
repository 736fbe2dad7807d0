#pragma once
#include <string>

// The application properties behind the scripts' Application class and the level lookup of level loads; part of
// the player unit. Main thread only.

// Whether a level file (a path relative to the data folder) can be loaded: it is on disk, or a web stream the
// player plays from has published it. Any thread (the loading thread asks it too).
bool IsLevelFileAvailable(const std::string& path);

// Why the level cannot be loaded, for the report: it is not in the build (path, the build settings' file of the
// index, is empty or names nothing), or something that is no file stands at its path.
std::string DescribeUnavailableLevel(const std::string& name, int index, const std::string& path);
// The level and shared-assets files of a level given by name (index -1) or by index in the build settings.
// A level built for streaming ("BuildPlayer-<name>") is found by name and keeps the index -1. False, with a
// report, when the level is not part of the build.
bool GetLevelAndAssetPath(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                          int& levelIndex);
bool IsBuildPlayerLevelPresent(const std::string& name);

bool GetRunInBackground();
// Turning it on resumes a paused player.
void SetRunInBackground(bool runInBackground);
int GetLevelCount();
bool IsLoadingLevel();
std::string GetLoadedLevelName();
// The user's caches and documents folders, created when missing; empty when there is none or it cannot be made.
std::string GetTemporaryCachePath();
std::string GetPersistentDataPath();
