#pragma once
#include <set>
#include <string>

// Path and file functions over the base folder of relative paths (the player's data folder).
// Every function that takes a path makes it absolute first with MakeAbsolutePath.

// Set once at start-up; relative paths are resolved against it.
void SetBasePath(const std::string& path);
const std::string& GetBasePath();

// Not empty and starting with '/'.
bool IsAbsolutePath(const std::string& path);
// Absolute paths unchanged; others joined to the base folder with one '/'.
std::string MakeAbsolutePath(const std::string& path);

// Size in bytes; 0 when the file cannot be opened.
int GetFileLength(const std::string& path);
// The whole file. False (and an empty string after a short read) when it cannot be read completely.
bool ReadFileToString(std::string& out, const std::string& path);
// The first length bytes; false when the file is shorter or cannot be opened.
bool ReadFromFile(const std::string& path, void* buffer, int length);
bool WriteBytesToFile(const void* data, int length, const std::string& path);

bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
// False when a regular file is in the way; true when the directory exists or was created (0755).
bool CreateDirectory(const std::string& path);
// Creates the directory and every missing parent; false when a file is in the way or creation fails.
bool CreateDirectoryRecursive(const std::string& path);
// Moves a file or directory to a path that does not exist yet (within one file system).
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
// Removes a file, or a directory with everything below it. Symbolic links are removed, never followed,
// so a link to a folder outside never has its target emptied. The first failure stops the walk.
bool DeleteFileOrDirectory(const std::string& path);
// Every entry except ".", ".." and hidden or temporary names, joined to folder as passed in.
bool GetDirectoryContents(const std::string& folder, std::set<std::string>& paths);
// Hidden or temporary: empty, starting with '.', "cvs" in any case, ending in '~' or in ".tmp" (any case).
bool IsHiddenOrTemporaryName(const std::string& name);
// A directory: any entry below it locked. A file: an exclusive lock cannot be taken now, or it cannot be opened.
bool IsFileLocked(const std::string& path);
