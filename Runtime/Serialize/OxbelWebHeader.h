#pragma once
#include <string>
#include <utility>
#include <vector>

// The plain header of a web stream file. Integers are big-endian u32, strings end in one NUL:
// "OxbelWeb", stream version, two version strings, an unused u32, the header size (where the LZMA body starts),
// the minimum level count, the level count N (at least the minimum), N pairs whose second value is the offset in
// the decompressed data at which all of that level's bytes are present, and from version 2 on the complete size.
struct OxbelWebHeader
{
    unsigned int streamVersion = 0;
    std::string firstVersion;
    std::string secondVersion;
    unsigned int unnamed = 0;
    unsigned int headerSize = 0;
    unsigned int completeSize = 0;
    unsigned int minimumLevelCount = 0;
    std::vector<std::pair<unsigned int, unsigned int>> levels;
    bool isParsed = false;
};

enum OxbelWebParseResult
{
    kOxbelWebParsed = 0,
    kOxbelWebIncomplete = 1,
    kOxbelWebInvalid = 2,
};

// Parses [begin, end): incomplete when a field is cut short or fewer than header-size bytes are present,
// invalid when the signature differs or the level count is below the minimum.
int ParseOxbelWebHeader(OxbelWebHeader& header, const unsigned char* begin, const unsigned char* end);
