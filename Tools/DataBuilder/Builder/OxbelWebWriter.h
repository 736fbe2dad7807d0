#pragma once
#include <string>
#include <vector>

// Writes web stream files: a header whose level table says after how many decompressed bytes each level's files
// are all present, then the LZMA-alone body (5 property bytes, the 64-bit size, the compressed data) of a
// directory followed by the files in the order they were added.
class OxbelWebWriter
{
public:
    // Files start at multiples of fileAlignment in the decompressed data: asset files align their fields to
    // 4 bytes of the position they are read at, so the player reads 4-aligned files in place.
    explicit OxbelWebWriter(size_t fileAlignment = 4) : m_FileAlignment(fileAlignment) {}

    // Appends a file to the current level. Names are paths relative to the stream's folder.
    void AddFile(const std::string& name, const std::vector<unsigned char>& bytes);
    // Closes the current level: it is complete once every file added so far is.
    void EndLevel();

    // The decompressed data: the directory ("count, then name, offset, size" per file) and the files, with
    // zero padding before each file up to its alignment.
    std::vector<unsigned char> BuildPayload() const;
    // The whole stream file, empty when encoding fails. Levels not closed with EndLevel are closed first.
    std::vector<unsigned char> Write(int minimumLevelCount = 1, int streamVersion = 2);

    // Reads every file of folder's top level (no sub-folders) as the levels of a player's data folder:
    // "mainData" with "sharedassets0.assets" first, then for N = 1, 2 ... the scene file "level<N-1>" with
    // "sharedassets<N>.assets" (files of no level join the first). False with error when the folder has no "mainData"
    // or a file cannot be read.
    bool AddDataFolder(const std::string& folder, std::string& error);

private:
    struct File
    {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    // Where each file starts, then where the last one ends.
    std::vector<size_t> FileOffsets() const;

    size_t m_FileAlignment;
    std::vector<File> m_Files;
    std::vector<size_t> m_LevelEnds; // file counts at which levels end
};

// LZMA-alone encoding of data, with the uncompressed size in the header and no end mark; empty on failure.
std::vector<unsigned char> LzmaCompress(const std::vector<unsigned char>& data);
