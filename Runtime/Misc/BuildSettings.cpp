/*
 * Implements BuildSettings: serialisation of the level list, two build flags and the version
 * string, the level lookups, and the packing of a version string into an unsigned number. DidLoad
 * derives each level's file path and the packed version from the serialised data. GetLevelPathName
 * depends on DidLoad having run, since the constructor leaves m_LevelPaths empty. Level names come
 * from the serialised scene paths, not from the derived file paths.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"

OXBEL_IMPLEMENT_CLASS(BuildSettings)

namespace
{
// Digits are taken as the character minus '0' without checks, reduced to one decimal digit.
unsigned int Digit(char c)
{
    // In C++, % keeps the sign of a negative operand, so characters below '0' give -9 to -1, and
    // these are then lifted into 0 to 9. For example, '/' gives -1 and then 9, while 'a' gives 49
    // % 10 = 9.
    int value = (c - '0') % 10;
    return static_cast<unsigned int>(value < 0 ? value + 10 : value);
}

unsigned int ReleaseTypeBits(char type)
{
    switch (type)
    {
    case 'a':
    case 'A':
        return 0x4000;
    case 'b':
    case 'B':
        return 0x6000;
    case 'd':
    case 'D':
        return 0x2000;
    case 'f':
    case 'F':
    case 'r':
    case 'R':
        return 0x8000;
    default:
        return 0;
    }
}
} // namespace

unsigned int VersionStringToNumber(const std::string& version)
{
    if (version.empty())
        return 0;
    const size_t length = version.size();
    unsigned int majorTens = 0;
    unsigned int majorUnits = Digit(version[0]);
    size_t next = 1;
    // Only '0' to '8' in the second position count as a second major digit. Minor and patch are
    // read as one digit each, so "3.10" reads minor 1 and then takes '0' as the type character,
    // which adds no type bits.
    if (length > 1 && version[1] >= '0' && version[1] <= '8')
    {
        majorTens = majorUnits;
        majorUnits = Digit(version[1]);
        next = 2;
    }
    unsigned int minor = 0;
    unsigned int patch = 0;
    if (next < length && version[next] == '.' && next + 1 < length)
    {
        minor = Digit(version[next + 1]);
        next += 2;
        if (next < length && version[next] == '.' && next + 1 < length)
        {
            patch = Digit(version[next + 1]);
            next += 2;
        }
    }
    char type = next < length ? version[next] : 'r';
    unsigned int build = 0;
    // At most three characters after the type are read as build digits; any further characters are
    // ignored.
    for (size_t i = next + 1; i < length && i < next + 4; ++i)
        build = build * 10 + Digit(version[i]);
    // Worked example for "3.3.0f4": major units 3, minor 3, patch 0, type 'f' giving 0x8000, and
    // build 4, so the result is 0x03308004. The default "1.6.0" has no type character and is
    // counted as 'r', giving 0x01608000.
    unsigned int result =
        (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | ReleaseTypeBits(type);
    // The build is stored as three decimal digits, one per nibble, so build 123 becomes 0x123, and
    // only its last three decimal digits are kept.
    result |= ((build / 100) % 10) << 8 | ((build / 10) % 10) << 4 | (build % 10);
    return result;
}

// m_PackedVersion can be computed from m_Version here because m_Version is declared earlier, and
// members initialise in declaration order.
BuildSettings::BuildSettings(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), enableDynamicBatching(true), isDebugBuild(true), m_Version("1.6.0"),
      m_PackedVersion(VersionStringToNumber(m_Version))
{
}

void BuildSettings::DidLoad(int)
{
    m_LevelPaths = levels;
    if (m_LevelPaths.empty())
    {
        m_LevelPaths.push_back("mainData");
        // An empty list gets an empty scene path as a placeholder. This keeps levels and
        // m_LevelPaths the same size, so the range checks in GetLevelPathName and GetLevelName
        // agree.
        levels.push_back(std::string());
    }
    else
    {
        // For example, three levels map to "mainData", "level0" and "level1"; the scene paths in
        // levels are left as they are.
        m_LevelPaths[0] = "mainData";
        for (size_t i = 1; i < m_LevelPaths.size(); ++i)
            m_LevelPaths[i] = Format("level%d", static_cast<int>(i) - 1);
    }
    m_PackedVersion = VersionStringToNumber(m_Version);
}

std::string BuildSettings::GetLevelPathName(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_LevelPaths.size()))
        return std::string();
    return m_LevelPaths[static_cast<size_t>(index)];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= static_cast<int>(levels.size()))
        return std::string();
    return StripPathExtension(GetPathLastComponent(levels[static_cast<size_t>(index)]));
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
    // Linear scan through GetLevelName; when several levels share a name, the lowest index wins.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (StrICmp(GetLevelName(i), name) == 0)
            return i;
    return -1;
}

template <class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(levels, "levels");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)
