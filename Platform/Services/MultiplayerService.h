#pragma once
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct PluginAnswer;

// The desktop's multiplayer service behind the multiplayer package: a loopback match of the local player with
// stand-in peers played by this same player, so a packet sent to the peers arrives here. Packets carry the
// receiver object, method and text in a plain encoding (no object archive is ever unarchived), and a received
// packet reaches the scripts only when its (receiver, method) pair was allowed; nothing is allowed by default.
// Any thread (one lock).
class MultiplayerService
{
public:
    static MultiplayerService& Shared();

    // Packet type of a script message; any other type is ignored.
    static const uint32_t kScriptMessagePacket = 1;
    // The scripts' object that hears of the match.
    static constexpr const char* kReceiver = "GameCenterMultiplayerManager";
    // The largest packet sent or accepted.
    static const size_t kMaxPacketBytes = 87 * 1024;

    // 4 bytes of big-endian type 1, then each text as a 4-byte big-endian length and its UTF-8 bytes.
    static std::vector<uint8_t> EncodePacket(const std::string& receiver, const std::string& method,
                                             const std::string& parameter);
    // False for a packet that is not exactly such an encoding.
    static bool DecodePacket(const std::vector<uint8_t>& packet, std::string& receiver, std::string& method,
                             std::string& parameter);

    // Makes the current match: the local player and peerCount peers "G:loopback-1" ... (at least one).
    void StartLoopbackMatch(int peerCount);
    bool HasMatch() const;
    std::vector<std::string> GetPeerIds() const;
    // Answers a player leaving for every peer, then forgets the match.
    std::vector<PluginAnswer> Disconnect();

    // Sends a script message to the listed peers (all when playerIds is null). The empty text on success or
    // without a match (nothing is sent then); otherwise the error's description.
    std::string Send(const std::vector<std::string>* playerIds, const std::string& receiver, const std::string& method,
                     const std::string& parameter);
    // What a packet from a peer asks of the scripts: nothing for a packet of under 4 bytes, another type, a
    // malformed one or a pair that is not allowed (the last two reported).
    std::vector<PluginAnswer> Receive(const std::vector<uint8_t>& packet) const;

    void AllowPeerMessage(const std::string& receiver, const std::string& method);
    void ClearAllowedPeerMessages();
    // Forgets the match and the allowed pairs (tests).
    void Reset();

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Peers; // empty: no match
    std::set<std::pair<std::string, std::string>> m_AllowedMessages;
};
