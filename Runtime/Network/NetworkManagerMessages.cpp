// Sorts each message the frame update pulls from the peer by its id and hands it to the handler
// for that id. Connection messages are then sorted by sender, in a fixed order: the master server,
// the NAT facilitator, the connection tester, the relay proxy, and last the players or the server.
// Failed connections reach scripts through FailToConnect, which logs the message and sends the
// failure code to every active game object. Each handler answers true except where noted, and
// false stops the current frame's update.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"

// The network manager's message table: what each received message id does.

namespace
{
const char kWrongPasswordMessage[] =
    "The remote system is using a password and has refused our connection because we did not set the correct "
    "password.";
const char kBannedMessage[] = "We are banned from the system we attempted to connect to.";
} // namespace

void NetworkManager::ReportFromSender(const std::string& message, uint8_t id, const NetAddress& sender)
{
    NETWORK_SENDER_ERROR(m_SenderReports, message, id, sender);
}

// The 64 ignored bits are the eight timestamp bytes after the marker, so for a timestamped message
// the id comes from byte 9. HandlePacket reads that same byte directly. The stream is left just
// past the id, ready for the handler to read the body.
uint8_t NetworkManager::LoadMessage(const NetPacket& packet)
{
    m_Stream.SetData(packet.data.data(), packet.Length());
    uint8_t id = 0;
    m_Stream.Read(id);
    if (id == kNetIdTimestamp)
    {
        m_Stream.IgnoreBits(64);
        m_Stream.Read(id);
    }
    return id;
}

// The id is normally the first byte. A timestamped message is one marker byte, eight timestamp
// bytes and then the id, so it needs at least 10 bytes. A shorter one is reported as unhandled
// under the marker's own id. Most cases leave m_Stream untouched, and their handlers load or read
// the packet themselves.
bool NetworkManager::HandlePacket(const NetPacket& packet)
{
    std::string sender = packet.systemAddress.ToString();
    uint8_t id = packet.Id();
    if (id == kNetIdTimestamp)
    {
        if (packet.Length() < 10)
        {
            ReportFromSender(Format("Unhandled message %d from %s", id, sender.c_str()), id, packet.systemAddress);
            return true;
        }
        id = packet.data[9];
    }
    switch (id)
    {
    case kNetIdInternalPing:
        return true;
    case kNetIdRemoteCall:
    {
        // The peer decodes and dispatches the call itself. Its error text depends on what the
        // remote side sent, so it goes through the per-sender report limit rather than straight to
        // the log.
        std::string error = m_Peer->HandleRemoteCallPacket(packet.data.data(), packet.Length(), packet.systemAddress);
        if (!error.empty())
            ReportFromSender(error, id, packet.systemAddress);
        return true;
    }
    case kNetIdConnectionAccepted:
        return HandleConnectionAccepted(packet);
    case kNetIdConnectionAttemptFailed:
        HandleAttemptFailed(packet);
        return true;
    case kNetIdNewIncomingConnection:
        return HandleNewIncomingConnection(packet);
    case kNetIdNoFreeIncomingConnections:
        HandleNoFreeConnections(packet);
        return true;
    case kNetIdDisconnection:
    case kNetIdConnectionLost:
        return HandleDisconnection(packet, id);
    case kNetIdPublicKeyMismatch:
        FailToConnect(id, "We preset an RSA public key which does not match what the system we connected to is "
                          "using.");
        return true;
    case kNetIdConnectionBanned:
        FailToConnect(id, kBannedMessage);
        return true;
    case kNetIdInvalidPassword:
        HandleInvalidPassword(packet);
        return true;
    case kNetIdModifiedPacket:
        NETWORK_ERROR("A packet has been tampered with in transit.");
        return true;
    case kNetIdPong:
        HandlePong(packet);
        return true;
    case kNetIdNatTargetNotConnected:
    case kNetIdNatTargetConnectionLost:
    case kNetIdNatPunchthroughFailed:
    case kNetIdNatPunchthroughSucceeded:
        HandleNATResult(packet, id);
        return true;
    case kNetIdDatabaseQueryReply:
    case kNetIdDatabaseUnknownTable:
    case kNetIdDatabaseIncorrectPassword:
    // These ids are reported as unhandled only when no master server interface exists.
    case kMasterServerRowIdentifier:
    case kMasterServerRedirect:
    case kMasterServerText:
        if (!HandleMasterServerMessage(packet, id))
            ReportFromSender(Format("Unhandled message %d from %s", id, sender.c_str()), id, packet.systemAddress);
        return true;
    case kStateUpdate:
    case kStateInitial:
        // Unlike LoadMessage, this points the stream at the whole packet, id included, so
        // ReceiveStateMessage reads from the start.
        m_Stream.SetData(packet.data.data(), packet.Length());
        ReceiveStateMessage(packet.systemAddress);
        return true;
    case kRemoveRPCs:
        HandleRemoveRPCs(packet);
        return true;
    case kServerInit:
        ReceiveServerInit(packet);
        return true;
    case kClientInit:
        // LoadMessage skips any timestamp and the id so RegisterClient reads the body. The null
        // relayed address marks a client that connected directly, not through the proxy.
        LoadMessage(packet);
        RegisterClient(packet, nullptr);
        return true;
    case kRelayedMessage:
        HandleRelayedMessage(packet);
        return true;
    case kProxyRelay:
        HandleProxyAnswer(packet);
        return true;
    case kRelayRefusal:
        HandleRelayRefusal(packet);
        return true;
    default:
        ReportFromSender(Format("Unhandled message %d from %s", id, sender.c_str()), id, packet.systemAddress);
        return true;
    }
}

// The code is the received message id, or the proxy's refusal code, so scripts can tell the causes
// apart.
void NetworkManager::FailToConnect(int code, const std::string& message)
{
    NETWORK_ERROR("%s", message.c_str());
    SendToAllActive(kOnFailedToConnect, code);
}

// A redirect goes to RedirectHostUpdates and every other master server id to the general handler.
// The answer is false only when no interface exists.
bool NetworkManager::HandleMasterServerMessage(const NetPacket& packet, uint8_t id)
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (!masterServer)
        return false;
    if (id == kMasterServerRedirect)
        masterServer->RedirectHostUpdates(packet);
    else
        masterServer->HandleMasterServerMessage(packet);
    return true;
}

// A server only ever starts connections to the master server, the facilitator or the proxy, so a
// server-accepted link other than the proxy needs nothing more. Any other acceptance on a client
// starts the handshake with its client init.
bool NetworkManager::HandleConnectionAccepted(const NetPacket& packet)
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (masterServer && masterServer->IsMasterServer(packet.systemAddress))
    {
        masterServer->HandleMasterServerMessage(packet);
        return true;
    }
    // A client that does not use NAT skips this branch even for the facilitator's address and
    // falls through to SendClientInit.
    if (IsFacilitator(packet.systemAddress) && (IsServer() || m_UseNAT))
    {
        if (IsServer())
            NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connected to facilitator at %s\n",
                        packet.systemAddress.ToString().c_str());
        else
            StartNATPunchthrough(packet);
        return true;
    }
    if (IsServer())
    {
        if (packet.systemAddress == m_ProxyAddress)
            return HandleProxyConnected(packet);
        return true;
    }
    SendClientInit(packet);
    return true;
}

bool NetworkManager::HandleNewIncomingConnection(const NetPacket& packet)
{
    // A connection from the tester means the test got through. Status 2 records the success, and
    // false ends this frame's update.
    if (m_Tester && packet.systemAddress == m_Tester->GetTesterAddress())
    {
        m_Tester->Succeed();
        m_TesterStatus = 2;
        return false;
    }
    if (IsServer())
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "New connection established (%s)",
                    packet.systemAddress.ToString().c_str());
        return true;
    }
    // Only a server takes incoming connections, so any other peer drops the link and stops this
    // frame's update.
    m_Peer->CloseConnection(packet.systemAddress, true);
    NETWORK_ERROR("New incoming connection but not a server.");
    return false;
}

void NetworkManager::HandleAttemptFailed(const NetPacket& packet)
{
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // Only a hosting server is told of a master server failure. A client whose attempt to the
    // master server fails gets the general connection failure below.
    if (masterServer && IsServer() && masterServer->IsMasterServer(packet.systemAddress))
    {
        NETWORK_ERROR("The connection request to master server at %s failed. Are you sure it can be connected to?",
                      packet.systemAddress.ToString().c_str());
        masterServer->ClearPendingFlags();
        SendToAllActive(kOnFailedToConnectToMasterServer, kNetIdConnectionAttemptFailed);
        return;
    }
    FailToConnect(kNetIdConnectionAttemptFailed,
                  Format("The connection request to %s failed. Are you sure the server can be connected to?",
                         packet.systemAddress.ToString().c_str()));
}

void NetworkManager::HandleNoFreeConnections(const NetPacket& packet)
{
    // The master server refused a host's registration link: the host hears it as the query link would, and may
    // register again.
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (masterServer && IsServer() && masterServer->IsMasterServer(packet.systemAddress))
    {
        masterServer->ClearPendingFlags();
        masterServer->HandleMasterServerMessage(packet);
        return;
    }
    // A refusal from any sender other than the master server counts as this peer's own connection
    // failing.
    FailToConnect(kNetIdNoFreeIncomingConnections, "The system we attempted to connect to is not accepting new "
                                                   "connections.");
}

void NetworkManager::HandleInvalidPassword(const NetPacket& packet)
{
    // A refusal from the proxy address is the proxy's own password, not the server's, so the
    // message names the proxy.
    if (packet.systemAddress == m_ProxyAddress)
        FailToConnect(kNetIdInvalidPassword, "The proxy server is using a password and has refused our connection "
                                             "because we did not set it correctly.");
    else
        FailToConnect(kNetIdInvalidPassword, kWrongPasswordMessage);
}

void NetworkManager::HandleRelayRefusal(const NetPacket& packet)
{
    // Only the proxy this client goes through, while the server behind it has not taken it in yet.
    uint8_t code = packet.Length() >= 2 ? packet.data[1] : 0;
    bool isExpected = m_UseProxy && m_Connecting && !IsClient() && packet.systemAddress == m_ProxyAddress;
    // Anything unexpected is reported like an unhandled message, through the per-sender limit.
    if (!isExpected || (code != kNetIdInvalidPassword && code != kNetIdConnectionBanned))
    {
        ReportFromSender(Format("Unhandled message %d from %s", packet.Id(), packet.systemAddress.ToString().c_str()),
                         packet.Id(), packet.systemAddress);
        return;
    }
    // The attempt is over, so the proxy link closes and scripts receive the refusal code itself as
    // the failure code.
    m_Connecting = false;
    m_Peer->CloseConnection(m_ProxyAddress, true);
    FailToConnect(code, code == kNetIdInvalidPassword ? kWrongPasswordMessage : kBannedMessage);
}

bool NetworkManager::HandleDisconnection(const NetPacket& packet, uint8_t id)
{
    std::string sender = packet.systemAddress.ToString();
    const NetAddress& address = packet.systemAddress;
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    // A lost master server link is not a session event. The pending flags are cleared and the host
    // info is sent again, which reconnects it.
    if (masterServer && masterServer->IsMasterServer(address))
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "Lost connection to master server, reconnecting and resending "
                    "host info");
        masterServer->ClearPendingFlags();
        masterServer->SendHostUpdate();
        return true;
    }
    bool isTester = m_Tester && address == m_Tester->GetTesterAddress();
    // For a server, the tester, the old host update address and the previous facilitator may drop
    // without anything to do.
    if (isTester || (IsServer() && (address == m_HostUpdateAddress || address == m_PreviousFacilitatorAddress)))
        return true;
    if (IsServer() && IsFacilitator(address))
    {
        // When the facilitator cannot be reached again, the frame's update stops after the error.
        if (!ReconnectToFacilitator())
        {
            NETWORK_ERROR("Failed to reconnect to NAT facilitator at %s\n", sender.c_str());
            return false;
        }
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connection lost to NAT facilitator, reconnecting.\n");
        return true;
    }
    if (packet.systemAddress == m_ProxyAddress)
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Lost connection to proxy server at %s", sender.c_str());
        // Losing the proxy tells a client's scripts it is disconnected, but the peer type and
        // player list stay as they were, unlike the final branch.
        if (IsClient())
            SendToAllActive(kOnDisconnectedFromServer, id);
        return true;
    }
    if (IsServer())
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "A client has disconnected from this server. Player ID %d, IP %s",
                    FindPlayerID(packet.systemAddress), sender.c_str());
        // The disconnect is logged before removal so that FindPlayerID can still find the player.
        RemovePlayer(packet.systemAddress);
        return true;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                "The server has disconnected from the client. Most likely the server has shut down.");
    SendToAllActive(kOnDisconnectedFromServer, id);
    // Only the peer type and player list are reset here; Disconnect does the fuller session reset.
    m_PeerType = kDisconnected;
    m_Players.clear();
    return true;
}
