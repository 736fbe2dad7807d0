// Runs a loopback match in which every peer is the local player, carrying script messages as
// length-prefixed packets. StartLoopbackMatch fills the peer list, and Send checks a packet
// against the match and posts it to the service worker. Receive decodes the packet there and lets
// it through only when AllowPeerMessage allowed its receiver and method. Peer and allow-list state
// sits behind m_Lock, since calls arrive both from the main thread and from the worker.
#define OXBEL_LOG_FILE "Platform/Services/MultiplayerService"
#include "Platform/Services/MultiplayerService.h"

#include <algorithm>

#include "Platform/Services/GameCenterService.h"
#include "Platform/Services/PluginHost.h"
#include "Platform/Services/ServiceWorker.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads four bytes as one big-endian value; callers ensure that at + 4 does not pass the end.
uint32_t ReadBigEndian(const std::vector<uint8_t>& data, size_t at)
{
    return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) | data[at + 3];
}

bool ReadText(const std::vector<uint8_t>& data, size_t& at, std::string& text)
{
    // The remaining count is taken by subtraction, which cannot wrap because at never passes
    // data.size() here.
    if (data.size() - at < 4)
        return false;
    uint32_t length = ReadBigEndian(data, at);
    at += 4;
    // A length larger than what remains fails instead of reading past the end.
    if (length > data.size() - at)
        return false;
    text.assign(reinterpret_cast<const char*>(data.data() + at), length);
    at += length;
    return true;
}
} // namespace

MultiplayerService& MultiplayerService::Shared()
{
    static MultiplayerService service;
    return service;
}

std::vector<uint8_t> MultiplayerService::EncodePacket(const std::string& receiver, const std::string& method,
                                                      const std::string& parameter)
{
    std::vector<uint8_t> packet;
    // The layout is a four-byte big-endian kind, then receiver, method and parameter, each as a
    // four-byte big-endian length and its bytes. Receiver "A", method "B" and an empty parameter
    // give 4 + 5 + 5 + 4 = 18 bytes.
    AppendBigEndian(packet, kScriptMessagePacket);
    for (const std::string* text : {&receiver, &method, &parameter})
    {
        AppendBigEndian(packet, static_cast<uint32_t>(text->size()));
        packet.insert(packet.end(), text->begin(), text->end());
    }
    return packet;
}

bool MultiplayerService::DecodePacket(const std::vector<uint8_t>& packet, std::string& receiver, std::string& method,
                                      std::string& parameter)
{
    // Starts after the kind, which Receive checks. The size limit rejects oversized packets before
    // any text is read, and the final at == size rejects trailing bytes.
    size_t at = 4;
    return packet.size() >= 4 && packet.size() <= kMaxPacketBytes && ReadText(packet, at, receiver) &&
           ReadText(packet, at, method) && ReadText(packet, at, parameter) && at == packet.size();
}

void MultiplayerService::StartLoopbackMatch(int peerCount)
{
    std::vector<std::string> peers;
    // Gives at least one peer even for 0 or a negative count. Ids run from G:loopback-1 upward,
    // and each is registered as a known player before the new list replaces the current one under
    // the lock.
    for (int i = 1; i <= std::max(peerCount, 1); ++i)
    {
        peers.push_back("G:loopback-" + std::to_string(i));
        GameCenterService::Shared().AddKnownPlayer(peers.back(), "Loopback " + std::to_string(i));
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Peers = std::move(peers);
}

bool MultiplayerService::HasMatch() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return !m_Peers.empty();
}

std::vector<std::string> MultiplayerService::GetPeerIds() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Peers;
}

std::vector<PluginAnswer> MultiplayerService::Disconnect()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<PluginAnswer> answers;
    for (const std::string& peer : m_Peers)
        answers.push_back(PluginAnswer{kReceiver, "playerDidDisconnectFromMatch", peer});
    m_Peers.clear();
    return answers;
}

std::string MultiplayerService::Send(const std::vector<std::string>* playerIds, const std::string& receiver,
                                     const std::string& method, const std::string& parameter)
{
    // Encoding runs outside the lock; only the checks against m_Peers hold it.
    std::vector<uint8_t> packet = EncodePacket(receiver, method, parameter);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // With no match the call succeeds silently and nothing is posted.
        if (m_Peers.empty())
            return std::string();
        if (packet.size() > kMaxPacketBytes)
            return "The message is larger than " + std::to_string(kMaxPacketBytes) + " bytes.";
        for (size_t i = 0; playerIds && i < playerIds->size(); ++i)
            if (std::find(m_Peers.begin(), m_Peers.end(), (*playerIds)[i]) == m_Peers.end())
                return "The player " + (*playerIds)[i] + " is not in the match.";
    }
    // Every peer of the loopback match is this player: the packet arrives once, from the worker, as a
    // peer's would from the network.
    ServiceWorker::Shared().Post([packet] { GetPluginHost().queueAnswers(Shared().Receive(packet)); });
    return std::string();
}

std::vector<PluginAnswer> MultiplayerService::Receive(const std::vector<uint8_t>& packet) const
{
    // Packets of another kind are ignored without a warning; only script messages are decoded.
    if (packet.size() < 4 || ReadBigEndian(packet, 0) != kScriptMessagePacket)
        return {};
    PluginAnswer answer;
    if (!DecodePacket(packet, answer.receiver, answer.method, answer.text))
    {
        WarningString(Format("A peer's packet of %zu bytes is malformed; it was dropped", packet.size()));
        return {};
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only receiver and method pairs added by AllowPeerMessage pass, so with an empty allow list
    // every packet is dropped with a warning.
    if (m_AllowedMessages.count({answer.receiver, answer.method}) == 0)
    {
        WarningString(Format("A peer asked to call %s on the object %s, which is not allowed; the packet was dropped",
                             answer.method.c_str(), answer.receiver.c_str()));
        return {};
    }
    return {answer};
}

void MultiplayerService::AllowPeerMessage(const std::string& receiver, const std::string& method)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AllowedMessages.insert({receiver, method});
}

void MultiplayerService::ClearAllowedPeerMessages()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AllowedMessages.clear();
}

void MultiplayerService::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Clears both the match and the allow list, whereas ClearAllowedPeerMessages keeps the peers.
    m_Peers.clear();
    m_AllowedMessages.clear();
}
