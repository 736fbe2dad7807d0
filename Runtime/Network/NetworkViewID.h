#pragma once
#include <cstdint>
#include <string>

class BitStream;

// The name of a network view, the same on every peer. Scene identifiers belong to views placed in a level (with
// the level prefix they were loaded under); allocated identifiers are handed out at run time in batches. The
// all-zero value is the unassigned identifier.
struct NetworkViewID
{
    enum : uint32_t
    {
        kAllocated = 0,
        kScene = 1,
    };
    // The largest values the wire form carries.
    static constexpr uint32_t kMaxSceneID = 16383;
    static constexpr uint32_t kMaxLevelPrefix = 32767;
    static constexpr uint32_t kMaxAllocatedID = 536870911; // 29 bits

    uint32_t m_LevelPrefix = 0; // scene identifiers only; not stored in files
    uint32_t m_ID = 0;
    uint32_t m_Type = kAllocated;

    static NetworkViewID Scene(uint32_t id, uint32_t levelPrefix) { return NetworkViewID{levelPrefix, id, kScene}; }
    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, kAllocated}; }

    bool IsScene() const { return m_Type == kScene; }
    bool operator==(const NetworkViewID& other) const = default;
    // Whether WriteViewID has a form for it.
    bool IsEncodable() const;

    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }
};

// The compact wire form: 16 bits for small numbers, 32 otherwise. False (nothing written) for an identifier
// outside the encodable ranges.
bool WriteViewID(const NetworkViewID& id, BitStream& stream);
// False, with the identifier cleared, when the stream is too short for the form its leading bits announce.
bool ReadViewID(NetworkViewID& id, BitStream& stream);
// "SceneID: %d Level Prefix: %d" or "AllocatedID: %d", as every log line names a view.
std::string ViewIDToString(const NetworkViewID& id);
