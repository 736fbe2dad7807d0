#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

// File helpers of the native packages' stand-ins. Failures are reported through the engine's reporting call.

// The largest file a package reads whole (its own state files, attachments, images).
constexpr size_t kMaxServiceFileBytes = 64u << 20;

enum class ServiceFileRead
{
    kRead,
    kMissing,
    kFailed, // not a regular file (never waited on), unreadable or larger than kMaxServiceFileBytes (reported)
};
ServiceFileRead ReadServiceFile(const std::string& path, std::string& contents);

// Writes the file under a temporary name and renames it over the old one, creating missing folders, so a reader
// never sees half a file. False (reported) on failure; the old file then stays.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

// Renames an unusable file to the first free "<path>.corrupt", "<path>.corrupt.2"... and reports why it was
// unusable. False (reported) when it could not be moved: it must then not be written over.
bool MoveAsideCorruptFile(const std::string& path, const std::string& fault);

// Whether the existing file at path, with every link resolved, lies inside one of the folders.
bool IsFileInsideFolders(const std::string& path, std::initializer_list<std::string> folders);

// A name that stands for one file or folder inside a folder: not empty, no "/", not "." or "..".
bool IsPlainFileName(const std::string& name);
