/*
 * Converts view identifiers to and from a compact bit-stream form and to log text. The first bit
 * selects the form: 16 bits in all for small numbers, 32 otherwise. The long form is followed by a
 * reserved "extended" bit. Next comes the allocated/scene bit, then the fields: 14 or 29 bits for
 * an allocated ID, and 4+10 or 15+14 bits for a scene's level prefix and ID. The reader checks the
 * stream length before it reads the fields.
 */
#include "Runtime/Network/NetworkViewID.h"

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Short-form bounds: 2^10 scene IDs, 2^4 level prefixes and 2^14 allocated IDs.
constexpr uint32_t kShortSceneIDLimit = 1024;
constexpr uint32_t kShortLevelPrefixLimit = 16;
constexpr uint32_t kShortAllocatedLimit = 16384;
constexpr size_t kShortFormBits = 16;
constexpr size_t kLongFormRestBits = 30;     // after the long and extended bits
constexpr size_t kExtendedFormRestBits = 62; // reserved: nothing writes it
} // namespace

bool NetworkViewID::IsEncodable() const
{
    if (IsScene())
        return m_ID <= kMaxSceneID && m_LevelPrefix <= kMaxLevelPrefix;
    // Any m_Type other than the two known values is rejected here.
    return m_Type == kAllocated && m_ID <= kMaxAllocatedID;
}

bool WriteViewID(const NetworkViewID& id, BitStream& stream)
{
    if (!id.IsEncodable())
        return false;
    bool isAllocated = !id.IsScene();
    // For example, allocated ID 20000 needs the long form, and so does scene ID 500 under level
    // prefix 20, because 20 is at least 16.
    bool isShort = isAllocated ? id.m_ID < kShortAllocatedLimit
                               : id.m_ID < kShortSceneIDLimit && id.m_LevelPrefix < kShortLevelPrefixLimit;
    stream.Write(!isShort);
    if (!isShort)
        stream.Write(false); // the reserved "extended" bit
    stream.Write(isAllocated);
    if (isAllocated)
        stream.WriteBitField(id.m_ID, isShort ? 14 : 29);
    else
    {
        stream.WriteBitField(id.m_LevelPrefix, isShort ? 4 : 15);
        stream.WriteBitField(id.m_ID, isShort ? 10 : 14);
    }
    return true;
}

bool ReadViewID(NetworkViewID& id, BitStream& stream)
{
    // Cleared first, so a failed read leaves the unassigned identifier.
    id = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < kShortFormBits)
        return false;
    size_t start = stream.GetReadOffset();
    bool isLong = false, isExtended = false, isAllocated = false;
    stream.Read(isLong);
    if (isLong)
    {
        stream.Read(isExtended);
        if (stream.GetNumberOfUnreadBits() < (isExtended ? kExtendedFormRestBits : kLongFormRestBits))
        {
            // Rewinds to the first bit, so the caller can read again once more data has arrived.
            stream.SetReadOffset(start);
            return false;
        }
    }
    stream.Read(isAllocated);
    id.m_Type = isAllocated ? NetworkViewID::kAllocated : NetworkViewID::kScene;
    // An extended identifier returns with only its type set.
    if (isExtended)
        return true;
    if (isAllocated)
        stream.ReadBitField(id.m_ID, isLong ? 29 : 14);
    else
    {
        stream.ReadBitField(id.m_LevelPrefix, isLong ? 15 : 4);
        stream.ReadBitField(id.m_ID, isLong ? 14 : 10);
    }
    return true;
}

std::string ViewIDToString(const NetworkViewID& id)
{
    if (id.IsScene())
        return Format("SceneID: %d Level Prefix: %d", static_cast<int>(id.m_ID), static_cast<int>(id.m_LevelPrefix));
    return Format("AllocatedID: %d", static_cast<int>(id.m_ID));
}
