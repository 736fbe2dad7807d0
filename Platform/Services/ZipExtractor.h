#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// How much one archive may unpack: a few hundred bytes of archive must not fill the disk.
struct UnzipLimits
{
    size_t maxEntries = 10000;
    uint64_t maxTotalBytes = 512ull << 20;
};

// Unpacks a zip archive (through minizip) into an existing folder, overwriting files of the same names. No entry
// can leave the folder: absolute names, ".." components, links and other special files are refused, and no link
// already in the folder is followed. False, with the reason reported, when the archive cannot be opened or read,
// an entry is refused or a limit is passed; entries unpacked before that stay.
bool UnzipArchive(const std::string& zipPath, const std::string& destinationFolder, const UnzipLimits& limits = {});
