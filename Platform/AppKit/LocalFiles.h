#pragma once
#include <cstddef>
#include <string>

// Reading the small files the player keeps for the user (preferences, a service's store, an event script) and
// setting aside copies of unusable ones. Such files are outside input: anything may stand at their path.

enum class LocalFileRead
{
    Read,
    Missing,
    TooLarge,   // more than the bound, or it grew past it while being read
    NotRegular, // a folder, a pipe, a device: nothing the player wrote
    Failed,     // errno says why
};

// Reads the whole regular file at path when it holds at most maxBytes. A pipe is never waited on.
LocalFileRead ReadLocalFile(const std::string& path, size_t maxBytes, std::string& contents);

// Why a read that did not answer Read failed, for a report ("it is not a regular file", the system's text...).
// Call straight after ReadLocalFile, while errno still holds its fault.
std::string DescribeLocalFileFault(LocalFileRead result, size_t maxBytes);

constexpr int kMaxCorruptFileCopies = 99;

// The first of path + ".corrupt", ".corrupt.2" ... up to kMaxCorruptFileCopies that names nothing yet; empty when all
// do, so an earlier copy (maybe the only one of the user's data) is never written over.
std::string FreeCorruptCopyName(const std::string& path);

// Makes a finished rename in the folder of path survive a power loss: the folder's entry is written too.
void SyncFolderOf(const std::string& path);
