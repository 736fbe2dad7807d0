#pragma once
#include <string>
#include <vector>

// Writes web stream files: a header whose level table says after how many decompressed bytes each level's files
// are all present, then the LZMA-alone body (5 property bytes, the 64-bit size, the compressed data) of a
// directory followed by the files in the order they were added.
class OxbelWebWriter
{
public:
    // Appends a file to the current level. Names are paths relative to the stream's folder.
    void AddFile(const std::string& name, const std::vector<unsigned char>& bytes);
    // Closes the current level: it is complete once every file added so far is.
    void EndLevel();

    // The decompressed data: the directory ("count, then name, offset, size" per file) and the files.
    std::vector<unsigned char> BuildPayload() const;
    // The whole stream file. Levels not closed with EndLevel are closed first.
    std::vector<unsigned char> Write(int minimumLevelCount = 1, int streamVersion = 2);

    // Reads every file of folder's top level (no sub-folders) as the levels of a player's data folder:
    // "mainData" with "sharedassets0.assets" first, then "level<N>" with "sharedassets<N>.assets" for N = 1, 2 ...
    // (files of no level join the first). False with error when the folder has no "mainData" or a file cannot
    // be read.
    bool AddDataFolder(const std::string& folder, std::string& error);

private:
    struct File
    {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<File> m_Files;
    std::vector<size_t> m_LevelEnds; // file counts at which levels end
};

// LZMA-alone encoding of data, with the uncompressed size in the header and no end mark.
std::vector<unsigned char> LzmaCompress(const std::vector<unsigned char>& data);
