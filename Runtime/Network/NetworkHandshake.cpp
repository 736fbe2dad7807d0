// Runs both sides of the connection handshake over the network manager's peer, directly or through
// a relay proxy. A client sends its init with SendClientInit. The server's RegisterClient checks
// it, and for proxied clients the relayed password, then adds the player and answers with IDs and
// view ID batches that the client takes in ReceiveServerInit. A server behind a proxy first asks
// for relay service, then receives each proxied client's traffic wrapped with the client's
// address, which HandleRelayedMessage unwraps. Refusals go through ReportFromSender with the
// message id and address concerned.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"

// The connection handshake (a client's init request, the server's reply with the player ID and view ID
// batches) and the relay proxy that carries both for clients that cannot reach the server directly.

namespace
{
// Written into each init request and reply built here.
constexpr int32_t kProtocolVersion = 1;
// Byte offset of the inner message id in a relayed message: one wrapper id byte, then the client's
// address.
constexpr size_t kRelayedIdOffset = 1 + NetAddress::kWireBytes;
// Where the inner id stands when the inner message starts with a timestamp id: 9 bytes further on.
constexpr size_t kRelayedTimestampedIdOffset = kRelayedIdOffset + 9;
} // namespace

// Each handshake message goes reliable, ordered and high priority on channel 0; the result says
// whether the peer took it for sending.
bool NetworkManager::Send(const BitStream& stream, const NetAddress& address)
{
    return m_Peer->Send(stream, NetPriority::High, NetReliability::ReliableOrdered, 0, address, false);
}

// A direct init remembers this packet's sender as the server address. A proxied init goes to the
// proxy and names m_ServerAddress, so that address must already be set.
void NetworkManager::SendClientInit(const NetPacket& packet)
{
    BitStream request;
    bool sent;
    if (!m_UseProxy)
    {
        request.Write(static_cast<uint8_t>(kClientInit));
        request.Write(kProtocolVersion);
        m_ServerAddress = packet.systemAddress;
        sent = Send(request, packet.systemAddress);
    }
    else
    {
        // The password travels in clear: proxies rely on this layout. The proxy hands it on to the server.
        request.Write(static_cast<uint8_t>(kProxiedClientInit));
        request.Write(kProtocolVersion);
        m_ServerAddress.Write(request);
        WriteRelayPassword(request, m_ServerPassword);
        request.Write(m_UseNAT);
        request.Write(kProtocolVersion);
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Sending init req. to %s, relayed through proxy",
                    m_ServerAddress.ToString().c_str());
        sent = Send(request, m_ProxyAddress);
    }
    if (!sent)
        NETWORK_ERROR("Failed to send client init to server.");
    // This log line is written even when the send failed.
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connected to %s\n", packet.systemAddress.ToString().c_str());
}

// Reads the password that follows in m_Stream, so it must run right after RegisterClient's version
// read. Returns true for the right password or when the server has none; otherwise it sends the
// proxy a refusal wrapped with the client's address and returns false.
bool NetworkManager::IsRelayedPasswordAccepted(const NetAddress& client)
{
    // The kit checks the password of a direct connection; a proxied client's comes with its request.
    // A request without one (from a proxy that does not hand it on) gives none.
    std::string password;
    ReadRelayPassword(m_Stream, password);
    std::string expected = m_Peer->GetIncomingPassword();
    // Guesses are bounded per proxied client's address (whatever its port) as the kit bounds them per address:
    // past the allowance every request is refused as banned, right or wrong, until the window ends.
    double now = GetTimeSinceStartup();
    uint8_t refusal = kNetIdConnectionBanned;
    if (!m_RelayedPasswordFailures.IsExhausted(client.binaryAddress, now))
    {
        // An empty server password accepts any password given, but only while the address still
        // has allowance left.
        if (expected.empty() || password == expected)
            return true;
        m_RelayedPasswordFailures.Spend(client.binaryAddress, now);
        refusal = kNetIdInvalidPassword;
    }
    ReportFromSender(Format("Refused the proxied client %s: %s", client.ToString().c_str(),
                            refusal == kNetIdInvalidPassword ? "it did not give this server's password"
                                                             : "it gave too many wrong passwords"),
                     refusal, client);
    // Layout: wrapper id, client address, refusal id, then the reason byte.
    BitStream message;
    message.Write(static_cast<uint8_t>(kRelayWrapper));
    client.Write(message);
    message.Write(static_cast<uint8_t>(kRelayRefusal));
    message.Write(refusal);
    Send(message, m_ProxyAddress);
    return false;
}

// relayedAddress is set for a client coming through the proxy. The reply then still goes to
// packet.systemAddress, which is the proxy, prefixed with the wrapper id and the client's address.
// A second init from a known player, or any init on a non-server, is refused.
void NetworkManager::RegisterClient(const NetPacket& packet, const NetAddress* relayedAddress)
{
    const NetAddress& address = relayedAddress ? *relayedAddress : packet.systemAddress;
    if (!IsServer() || FindPlayerID(address) != -1)
    {
        ReportFromSender(Format("Refused a client initialisation from %s: %s", address.ToString().c_str(),
                                IsServer() ? "it is already a connected player" : "this peer is not a server"),
                         kClientInit, address);
        return;
    }
    int32_t version = 0;
    // The version is read before the password check because the relayed password follows it in the
    // stream.
    m_Stream.Read(version);
    if (relayedAddress && !IsRelayedPasswordAccepted(address))
        return;
    // IDs come from an increasing counter, so each accepted client gets a new one; a client
    // refused for its password uses none.
    int playerID = ++m_PlayerCounter;
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Network protocol version %d connected", version);

    NetworkPlayer player;
    player.playerID = playerID;
    player.scopeIndex = AllocateScopeIndex();
    player.address = address;
    player.relayed = relayedAddress != nullptr;
    player.guidText = packet.guid.ToString();
    BitStream reply;
    if (relayedAddress)
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Registering new proxied client %s", address.ToString().c_str());
        reply.Write(static_cast<uint8_t>(kRelayWrapper));
        address.Write(reply);
    }
    // The player is added before batches are allocated under its ID.
    m_Players.push_back(player);

    int batchSize = m_Allocator.GetBatchSize();
    int wanted = GetInitialBatchCount();
    std::vector<int32_t> batches;
    // Allocation stops at the first failure, so the reply may carry fewer batches than wanted, or
    // none.
    for (int i = 0; i < wanted; ++i)
    {
        int batch = m_Allocator.AllocateBatch(playerID);
        if (batch < 0)
        {
            NETWORK_ERROR("No view ID batches are left for player %d: every identifier the network can carry is "
                          "handed out",
                          playerID);
            break;
        }
        batches.push_back(batch);
    }
    // ReceiveServerInit reads back this layout: id, version, the server's player ID, the new ID,
    // batch size, batch count, then each batch as 32 bits.
    reply.Write(static_cast<uint8_t>(kServerInit));
    reply.Write(kProtocolVersion);
    reply.Write(static_cast<int32_t>(m_PlayerID));
    reply.Write(static_cast<int32_t>(playerID));
    reply.Write(static_cast<int32_t>(batchSize));
    reply.Write(static_cast<int32_t>(batches.size()));
    for (int32_t batch : batches)
        reply.Write(batch);
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Allocated %d batches of size %d for player %d",
                static_cast<int>(batches.size()), batchSize, playerID);
    if (Send(reply, packet.systemAddress))
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Sent initalization to player %d", playerID);
    else
        NETWORK_ERROR("Failed to send initialization message to new client");
    // The buffered calls follow the init reply, and scripts hear of the new player last.
    SendRPCBuffer(player);
    SendToAllActive(kOnPlayerConnected, playerID);
}

// A server init is expected only while disconnected and connecting, and it must come from the
// proxy when one is used.
bool NetworkManager::IsExpectedServerInit(const NetPacket& packet) const
{
    const NetAddress& server = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    return m_PeerType == kDisconnected && m_Connecting && packet.systemAddress == server;
}

void NetworkManager::ReceiveServerInit(const NetPacket& packet)
{
    std::string sender = packet.systemAddress.ToString();
    if (!IsExpectedServerInit(packet))
    {
        ReportFromSender(
            Format("Refused a server initialisation from %s: %s", sender.c_str(),
                   IsClient() ? "this client is already initialised" : "it is not the server this peer connects to"),
            kServerInit, packet.systemAddress);
        return;
    }
    LoadMessage(packet);
    int32_t version = 0, serverID = 0, ownID = 0, batchSize = 0, batchCount = 0;
    // Each batch takes 32 bits, so the count is checked against the unread bits: 3 batches need at
    // least 96. A batch size below 1 or a negative count is refused.
    if (!m_Stream.Read(version) || !m_Stream.Read(serverID) || !m_Stream.Read(ownID) || !m_Stream.Read(batchSize) ||
        !m_Stream.Read(batchCount) || batchSize < 1 || batchCount < 0 ||
        static_cast<size_t>(batchCount) > m_Stream.GetNumberOfUnreadBits() / 32)
    {
        NETWORK_ERROR("Malformed server initialisation from %s", sender.c_str());
        return;
    }
    m_Allocator.Initialize(batchSize, m_MinimumViewIDs, serverID, ownID);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        m_Stream.Read(batch);
        // A batch the allocator refuses is logged and skipped; the others are still added.
        if (batch < 0 || !m_Allocator.AddBatch(static_cast<uint32_t>(batch)))
            NETWORK_ERROR("Server initialisation from %s gave the view ID batch %d, which the network cannot carry",
                          sender.c_str(), batch);
    }
    m_PlayerID = ownID;
    NetworkPlayer server;
    server.playerID = serverID;
    // The server takes scope index 0.
    server.scopeIndex = 0;
    server.address = packet.systemAddress;
    server.guidText = packet.guid.ToString();
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendGroups = ~0u;
    // Behind a proxy, later sends to the server go to the proxy.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToAllActive(kOnConnectedToServer);
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Set player ID to %d\n", ownID);
}

// Only a server that uses a proxy accepts these, and only from that proxy. Each message holds the
// client's address and then the client's own message, whose id is read at kRelayedIdOffset or
// behind a timestamp id.
void NetworkManager::HandleRelayedMessage(const NetPacket& packet)
{
    std::string sender = packet.systemAddress.ToString();
    if (!IsServer() || !m_UseProxy || !(packet.systemAddress == m_ProxyAddress))
    {
        ReportFromSender(
            Format("Refused a relayed message from %s: it is not the relay proxy of this server", sender.c_str()),
            kRelayedMessage, packet.systemAddress);
        return;
    }
    LoadMessage(packet);
    NetAddress client;
    // At least one byte must follow the address: the inner id.
    if (!client.Read(m_Stream) || packet.Length() <= kRelayedIdOffset)
    {
        NETWORK_ERROR("Malformed relayed message from %s", sender.c_str());
        return;
    }
    uint8_t innerId = packet.data[kRelayedIdOffset];
    if (innerId == kNetIdTimestamp)
        innerId = packet.Length() > kRelayedTimestampedIdOffset ? packet.data[kRelayedTimestampedIdOffset] : 0;
    // Only a proxied player speaks through the proxy; the proxy may not speak for a direct one.
    const NetworkPlayer* player = FindPlayerByAddress(client);
    // A client init is the one message accepted before the client is a player.
    if (innerId != kClientInit && !(player && player->relayed))
    {
        // A client this server refused, leaving, is no news.
        if (innerId != kNetIdDisconnection)
            ReportFromSender(Format("Refused relayed message %d from %s: it is not a proxied player of this server",
                                    innerId, client.ToString().c_str()),
                             innerId, client);
        return;
    }
    switch (innerId)
    {
    case kNetIdRemoteCall:
    {
        // The remote call is handed over from its inner id onwards, with the client as sender.
        std::string error = m_Peer->HandleRemoteCallPacket(packet.data.data() + kRelayedIdOffset,
                                                           packet.Length() - kRelayedIdOffset, client);
        if (!error.empty())
            ReportFromSender("Error receiving proxy RPC: " + error, innerId, client);
        break;
    }
    case kNetIdDisconnection:
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "A proxied client has disconnected from this server. Player ID %d, IP %s", FindPlayerID(client),
                    client.ToString().c_str());
        RemovePlayer(client);
        break;
    case kStateUpdate:
    case kStateInitial:
        NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "State update from client %s, through proxy",
                    client.ToString().c_str());
        // The stream is reset to the inner message, so the state handler reads it as if it had
        // come directly.
        m_Stream.SetData(packet.data.data() + kRelayedIdOffset, packet.Length() - kRelayedIdOffset);
        ReceiveStateMessage(client);
        break;
    case kClientInit:
    {
        // Skips the inner id byte and reads the proxy's version; RegisterClient then reads the
        // version and password that follow.
        m_Stream.IgnoreBits(8);
        int32_t proxyVersion = 0;
        m_Stream.Read(proxyVersion);
        NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Proxy version %d", proxyVersion);
        RegisterClient(packet, &client);
        break;
    }
    default:
        ReportFromSender(Format("Unhandled relayed message %d from %s", innerId, client.ToString().c_str()), innerId,
                         client);
        break;
    }
}

// Returns false only when proxy support is off; a failed send is logged and still returns true.
bool NetworkManager::HandleProxyConnected(const NetPacket& packet)
{
    if (!m_UseProxy)
    {
        NETWORK_ERROR("Connected to proxy server but proxy support not enabled.");
        return false;
    }
    BitStream request;
    request.Write(static_cast<uint8_t>(kProxyRelay));
    request.Write(kProtocolVersion);
    if (Send(request, packet.systemAddress))
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Sending init req. to proxy server at %s",
                    packet.systemAddress.ToString().c_str());
    else
        NETWORK_ERROR("Failed to send server init to proxy server.");
    return true;
}

// The answer holds the proxy's version and a 16-bit relay port, where port 0 means the proxy
// reported none free. Scripts get OnServerInitialized with -2 on success and -1 on failure.
void NetworkManager::HandleProxyAnswer(const NetPacket& packet)
{
    std::string sender = packet.systemAddress.ToString();
    if (!IsServer() || !m_UseProxy || !(packet.systemAddress == m_ProxyAddress))
    {
        ReportFromSender(
            Format("Refused a relay answer from %s: it is not the relay proxy of this server", sender.c_str()),
            kProxyRelay, packet.systemAddress);
        return;
    }
    LoadMessage(packet);
    int32_t proxyVersion = 0;
    uint16_t relayPort = 0;
    if (!m_Stream.Read(proxyVersion) || !m_Stream.Read(relayPort))
    {
        NETWORK_ERROR("Malformed relay answer from %s", sender.c_str());
        return;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Proxy version %d", proxyVersion);
    if (relayPort != 0)
    {
        m_RelayPort = relayPort;
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "Successfully initialized relay service from proxy server. Using port %u.", relayPort);
        SendToAllActive(kOnServerInitialized, -2);
        return;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                "Failed to initialize relay service from proxy server. No available ports reported.");
    SendToAllActive(kOnServerInitialized, -1);
}
