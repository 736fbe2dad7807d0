/*
 * Packs a data folder into a single byte stream. Files are collected in level order. A payload is
 * built from a directory (the file count, then each file's name, offset and size) followed by the
 * file bytes at aligned offsets. It is LZMA-compressed behind a 13-byte properties header, then
 * prefixed with a header listing each level's file count and the payload bytes that complete it.
 * FileOffsets supplies the layout both for the payload and for the level ends, so the two agree.
 */
#include "Tools/DataBuilder/Builder/OxbelWebWriter.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// The smallest dictionary of the form 2^n or 3 * 2^(n-1) that holds the data, at least 64 KiB and at most
// 16 MiB: a dictionary larger than the data is never used, and the reader allocates what the header names.
uint32_t DictionarySizeFor(size_t dataSize)
{
    // Example: 100000 bytes exceed 65536 and 98304 but fit 131072, so the dictionary is 128 KiB.
    const uint32_t kLargest = 1u << 24;
    for (uint32_t size = 1u << 16; size < kLargest; size <<= 1)
    {
        if (dataSize <= size)
            return size;
        if (dataSize <= size + size / 2)
            return size + size / 2;
    }
    return kLargest;
}

// Writes the low 32 bits, most significant first: 0x01020304 becomes 01 02 03 04.
void AppendBigEndian32(std::vector<unsigned char>& out, size_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void AppendString(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::string text;
    if (!ReadFileToString(text, path))
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
}
} // namespace

std::vector<unsigned char> LzmaCompress(const std::vector<unsigned char>& data)
{
    lzma_options_lzma options;
    // A preset failure yields an empty vector, as does an encoder failure; Write treats empty as
    // failure.
    if (lzma_lzma_preset(&options, 5))
        return {};
    options.dict_size = DictionarySizeFor(data.size());
    // No end mark: the header carries the size.
    options.ext_flags = 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    const size_t kHeaderSize = 13;
    std::vector<unsigned char> out(kHeaderSize);
    // LZMA properties byte: lc 3, lp 0, pb 2 give (2 * 5 + 0) * 9 + 3 = 93. The dictionary size
    // and data length that follow are little-endian, unlike the big-endian stream header.
    out[0] = static_cast<unsigned char>((options.pb * 5 + options.lp) * 9 + options.lc);
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(1 + i)] = static_cast<unsigned char>(options.dict_size >> (8 * i));
    const unsigned long long size = data.size();
    for (int i = 0; i < 8; ++i)
        out[static_cast<size_t>(5 + i)] = static_cast<unsigned char>(size >> (8 * i));
    // Worst case: incompressible data grows by a little over one byte in a hundred.
    out.resize(kHeaderSize + data.size() + data.size() / 64 + 1024);
    // The encoder starts after the header and advances written past what it produces.
    size_t written = kHeaderSize;
    if (lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), out.data(), &written, out.size()) != LZMA_OK)
        return {};
    out.resize(written);
    return out;
}

void OxbelWebWriter::AddFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    m_Files.push_back(File{name, bytes});
}

void OxbelWebWriter::EndLevel()
{
    // A level is stored as the total count of files added so far, so level ends only grow.
    m_LevelEnds.push_back(m_Files.size());
}

std::vector<size_t> OxbelWebWriter::FileOffsets() const
{
    // The directory is 4 bytes of count, then for each file its name, a zero byte and two 4-byte
    // fields. A single file "a" takes 4 + 2 + 8 = 14 bytes.
    size_t offset = 4;
    for (const File& file : m_Files)
        offset += file.name.size() + 1 + 8;
    std::vector<size_t> offsets;
    for (const File& file : m_Files)
    {
        // Rounds up to a multiple of m_FileAlignment: 14 becomes 16 for an alignment of 16.
        offset = (offset + m_FileAlignment - 1) / m_FileAlignment * m_FileAlignment;
        offsets.push_back(offset);
        offset += file.bytes.size();
    }
    // The extra last entry is the payload's total length.
    offsets.push_back(offset);
    return offsets;
}

std::vector<unsigned char> OxbelWebWriter::BuildPayload() const
{
    std::vector<size_t> offsets = FileOffsets();
    std::vector<unsigned char> payload;
    AppendBigEndian32(payload, m_Files.size());
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        AppendString(payload, m_Files[i].name);
        AppendBigEndian32(payload, offsets[i]);
        AppendBigEndian32(payload, m_Files[i].bytes.size());
    }
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        // Zero-pads up to the file's aligned offset; the directory just written has the length
        // FileOffsets assumed.
        payload.resize(offsets[i], 0);
        payload.insert(payload.end(), m_Files[i].bytes.begin(), m_Files[i].bytes.end());
    }
    return payload;
}

std::vector<unsigned char> OxbelWebWriter::Write(int minimumLevelCount, int streamVersion)
{
    // Closes a still-open level so files added after the last EndLevel belong to one, without
    // ending an already closed level twice.
    if (m_LevelEnds.empty() || m_LevelEnds.back() != m_Files.size())
        EndLevel();
    std::vector<unsigned char> body = LzmaCompress(BuildPayload());
    if (body.empty())
        return {};
    // A level is complete where its last file ends (an empty first level: where the directory ends).
    std::vector<size_t> offsets = FileOffsets();
    // A level's end excludes any alignment padding after its last file.
    auto levelEnd = [&](size_t fileCount)
    { return fileCount == 0 ? offsets[0] : offsets[fileCount - 1] + m_Files[fileCount - 1].bytes.size(); };

    std::vector<unsigned char> header;
    AppendString(header, "OxbelWeb");
    AppendBigEndian32(header, static_cast<size_t>(streamVersion));
    AppendString(header, "1.0");
    AppendString(header, "3.3.0f4");
    AppendBigEndian32(header, 0);
    // Records the position of the header-size field; it is patched once the level table is
    // written.
    size_t headerSizeAt = header.size();
    AppendBigEndian32(header, 0);
    AppendBigEndian32(header, static_cast<size_t>(minimumLevelCount));
    AppendBigEndian32(header, m_LevelEnds.size());
    for (size_t fileCount : m_LevelEnds)
    {
        AppendBigEndian32(header, fileCount);
        AppendBigEndian32(header, levelEnd(fileCount));
    }
    if (streamVersion >= 2)
        AppendBigEndian32(header, header.size() + 4 + body.size());
    std::vector<unsigned char> headerSize;
    AppendBigEndian32(headerSize, header.size());
    // Overwrites the placeholder with the header's full length, excluding the body.
    std::copy(headerSize.begin(), headerSize.end(), header.begin() + static_cast<long>(headerSizeAt));
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

bool OxbelWebWriter::AddDataFolder(const std::string& folder, std::string& error)
{
    std::set<std::string> paths;
    GetDirectoryContents(folder, paths);
    std::set<std::string> names;
    for (const std::string& path : paths)
        if (IsRegularFile(path))
            names.insert(GetPathLastComponent(path));
    if (!names.count("mainData"))
    {
        error = folder + " has no mainData";
        return false;
    }
    // Level 0 is "mainData"; level i > 0 is the scene file "level<i-1>" with its "sharedassets<i>.assets".
    std::vector<std::vector<std::string>> levels(1, {"mainData", "sharedassets0.assets"});
    // The scan stops at the first missing scene file; later scene files then count as levelless
    // and ride with level 0.
    for (int level = 1; names.count(Format("level%d", level - 1)); ++level)
        levels.push_back({Format("level%d", level - 1), Format("sharedassets%d.assets", level)});
    for (const auto& level : levels)
        for (const std::string& name : level)
            names.erase(name);
    // Files of no level (resources) may be needed at any time: they come with the first level.
    levels[0].insert(levels[0].end(), names.begin(), names.end());
    for (const auto& level : levels)
    {
        for (const std::string& name : level)
        {
            std::string path = JoinPath(folder, name);
            std::vector<unsigned char> bytes;
            // Listed files that are absent are skipped, but their level is still ended, so a level
            // may be empty.
            if (!IsRegularFile(path))
                continue;
            if (!ReadWholeFile(path, bytes))
            {
                error = "cannot read " + path;
                return false;
            }
            AddFile(name, bytes);
        }
        EndLevel();
    }
    return true;
}
