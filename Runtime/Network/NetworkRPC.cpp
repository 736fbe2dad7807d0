// Receives script RPCs, checks the sender and the payload, and on a server relays each call to
// other players or to one chosen player, storing buffered calls for players who join later. Call
// names reach the peer through RegisterScriptRPC and RegisterRemoteCalls. Each incoming call goes
// through ReceiveRPCCall to ReceiveRPC, which hands the payload to RelayRPC before invoking
// scripts. Buffered calls live in m_RPCBuffer, and their summed size lives in m_RPCBufferBytes,
// which AddToBuffer and RemoveRPCs keep in step. Clients ask the server to remove calls, and
// HandleRemoveRPCs checks and applies such requests on the server.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include <set>

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/PackMonoRPC.h"

// Remote procedure calls of scripts: receiving, relaying through the server, the buffer of calls replayed to
// players who connect later, and removing buffered calls.
//
// Payload: view identifier, 3-bit mode (low two bits: 0 run on the server only, 1 and 2 relay to all others,
// 3 may go to one chosen player; bit 2: buffer), for mode 3 a target flag and the target's int32 ID, then
// the arguments.

namespace
{
// With these masks, mode 7 is targeted and buffered (7 & 3 = 3, 7 & 4 = 4). Mode 5 relays to all
// others and is buffered, and mode 0 runs only where it is received.
constexpr int kModeRelayMask = 3;
constexpr int kModeTargeted = 3;
constexpr int kModeBuffered = 4;

// Names are kept for the whole process, so managers created later register them in
// RegisterRemoteCalls.
std::set<std::string>& ScriptRPCNames()
{
    static std::set<std::string> names;
    return names;
}

// Converts a network time in milliseconds to seconds, for example 2500 to 2.5.
double Seconds(uint64_t milliseconds)
{
    return static_cast<double>(milliseconds) / 1000.0;
}
} // namespace

void NetworkManager::RegisterScriptRPC(const char* name)
{
    // A name already in the set is skipped, so no manager registers it twice. Managers that exist
    // now get the name here; later ones get it from the set.
    if (!ScriptRPCNames().insert(name).second)
        return;
    std::vector<Object*> managers;
    FindObjectsOfType(ClassID(NetworkManager), &managers);
    for (Object* manager : managers)
        static_cast<NetworkManager*>(manager)->m_Peer->GetRemoteCalls().Register(name, &ReceiveRPCCall, manager);
}

void NetworkManager::RegisterRemoteCalls()
{
    NetRemoteCalls& calls = m_Peer->GetRemoteCalls();
    calls.Register(kInstantiateCall, &ReceiveInstantiateCall, this);
    calls.Register(kReceiveViewIDBatchCall, &ReceiveBatchCall, this);
    calls.Register(kRequestViewIDBatchCall, &ReceiveBatchRequestCall, this);
    calls.Register(kDestroyCall, &ReceiveDestroyCall, this);
    // Script names registered before this manager existed are added alongside the built-in calls.
    for (const std::string& name : ScriptRPCNames())
        calls.Register(name, &ReceiveRPCCall, this);
}

void NetworkManager::ReceiveRPCCall(NetRemoteCall& call)
{
    // The context is the manager passed at registration, so each peer's calls reach the manager
    // that registered them.
    static_cast<NetworkManager*>(call.context)->ReceiveRPC(call);
}

void NetworkManager::ReceiveRPC(NetRemoteCall& call)
{
    BitStream& payload = *call.arguments;
    const std::string& name = *call.name;
    std::string sender = call.sender.ToString();
    NetworkViewID viewID;
    uint32_t mode = 0;
    // Every payload starts with the view identifier and the three mode bits; a payload too short
    // for them is reported and dropped.
    if (!ReadViewID(viewID, payload) || !payload.ReadBitField(mode, 3))
    {
        ReportFromSender(Format("Malformed RPC '%s' from %s", name.c_str(), sender.c_str()), kNetIdRemoteCall,
                         call.sender);
        return;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Received RPC '%s'- mode %d - sender %s", name.c_str(),
                mode & kModeRelayMask, sender.c_str());
    // A server takes calls from its players, a client from its server: not from a system that is merely connected.
    if (FindPlayerID(call.sender) == -1)
    {
        ReportFromSender(
            Format("RPC '%s' from %s was refused: the sender is not a connected player", name.c_str(), sender.c_str()),
            kNetIdRemoteCall, call.sender);
        return;
    }
    // In targeted mode a flag says whether a player ID follows. Without a target, the call falls
    // through and is handled here like an untargeted one.
    if ((mode & kModeRelayMask) == kModeTargeted)
    {
        bool hasTarget = false;
        int32_t target = 0;
        if (!payload.Read(hasTarget) || (hasTarget && !payload.Read(target)))
        {
            ReportFromSender(Format("Malformed RPC '%s' from %s", name.c_str(), sender.c_str()), kNetIdRemoteCall,
                             call.sender);
            return;
        }
        if (hasTarget)
        {
            // The relayed copy keeps the view identifier and the mode but writes the target flag
            // as false, so the receiver runs the call instead of relaying it again. The remaining
            // arguments are copied unread.
            BitStream relayed;
            WriteViewID(viewID, relayed);
            relayed.WriteBitField(mode, 3);
            relayed.Write(false);
            relayed.WriteUnreadBitsOf(payload);
            // A call with a target is only passed on: it is not run or buffered here.
            RelayToPlayer(name, relayed, target);
            return;
        }
    }
    NetworkView* view = LookupView(viewID);
    if (!view)
    {
        ReportFromSender(Format("Could't invoke RPC function '%s' because the networkView '%s' doesn't exist",
                                name.c_str(), ViewIDToString(viewID).c_str()),
                         kNetIdRemoteCall, call.sender);
        return;
    }
    if (!IsReceivingEnabled(call.sender, view->GetGroup()))
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "RPC %s is ignored since the group of the network view is disabled.", name.c_str());
        return;
    }
    // A call sent without a timestamp is stamped with the current network time, which then goes to
    // the relay and, in seconds, to the scripts.
    uint64_t timestamp = call.hasTimestamp ? call.timestamp : GetNetTime();
    // On a server, other players are sent the call before the scripts here run it.
    RelayRPC(name, static_cast<int>(mode), viewID, view->GetGroup(), timestamp, call.sender, payload);
    RPCCallInfo info{Seconds(timestamp), FindPlayerID(call.sender), viewID};
    InvokeRPCOnScripts(*view, name, payload, info);
}

void NetworkManager::RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group,
                              uint64_t timestamp, const NetAddress& sender, const BitStream& payload)
{
    NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(),
                mode & kModeRelayMask, sender.ToString().c_str());
    // Clients never relay or buffer; only the server passes calls on.
    if (!IsServer())
        return;
    int relay = mode & kModeRelayMask;
    // Modes 1 and 2 both go to every other player except the sender. Mode 3 reaches this point
    // only without a target and is not sent on.
    if (relay == 1 || relay == 2)
        SendToOthers(name, payload, sender, &timestamp, group);
    // Buffering is separate from relaying, so mode 4 (run on the server only, buffered) is stored
    // but not sent now.
    if ((mode & kModeBuffered) != 0)
        AddToBuffer(name, FindPlayerID(sender), viewID, group, payload);
}

bool NetworkManager::SendCall(const std::string& name, const BitStream& payload, const NetworkPlayer& player,
                              const uint64_t* timestamp)
{
    // A relayed player is reached through the proxy, which is given the player's own address to
    // forward to.
    if (player.relayed)
        return m_Peer->RemoteCall(name, payload, NetPriority::High, NetReliability::ReliableOrdered, 0, m_ProxyAddress,
                                  false, timestamp, &player.address);
    return m_Peer->RemoteCall(name, payload, NetPriority::High, NetReliability::ReliableOrdered, 0, player.address,
                              false, timestamp);
}

int NetworkManager::SendToOthers(const std::string& name, const BitStream& payload, const NetAddress& except,
                                 const uint64_t* timestamp, int group)
{
    int examined = 0;
    // Iterates a copy of the player list, so changes to m_Players while sending do not disturb the
    // loop. The count returned includes sends that failed.
    for (const NetworkPlayer& player : std::vector<NetworkPlayer>(m_Players))
    {
        // Skips the sender, players whose send groups exclude this group, and players already
        // disconnected.
        if (player.address == except || !IsGroupInMask(player.sendGroups, group) || player.disconnected)
            continue;
        ++examined;
        if (!SendCall(name, payload, player, timestamp))
            NETWORK_ERROR(player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                                         : "Couldn't send RPC function '%s'\n",
                          name.c_str());
    }
    return examined;
}

void NetworkManager::RelayToPlayer(const std::string& name, const BitStream& payload, int playerID)
{
    NetworkPlayer* player = FindPlayer(playerID);
    if (!player)
    {
        NETWORK_ERROR("Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), playerID);
        return;
    }
    if (player->relayed)
        NETWORK_LOG(m_DebugLevel, kNetworkDebugTrace, "Server sending proxied relay specific target RPC '%s' to %s",
                    name.c_str(), player->address.ToString().c_str());
    // Targeted calls are relayed with the server's current time.
    uint64_t now = GetNetTime();
    if (!SendCall(name, payload, *player, &now))
        NETWORK_ERROR("Couldn't relay RPC call '%s'", name.c_str());
}

void NetworkManager::AddToBuffer(const std::string& name, int senderID, const NetworkViewID& viewID, int group,
                                 const BitStream& payload)
{
    // Counts this sender's calls already in the buffer. Each call's size is its payload bytes plus
    // its name length, the same measure RemoveRPCs subtracts.
    int fromSender = 0;
    for (const BufferedRPC& call : m_RPCBuffer)
        fromSender += call.senderID == senderID;
    size_t bytes = payload.GetNumberOfBytesUsed() + name.size();
    // A new call is refused, and no older one is evicted, once the sender already has
    // kMaxBufferedCallsPerPlayer calls or the total would exceed kMaxBufferedBytes.
    if (fromSender >= kMaxBufferedCallsPerPlayer || m_RPCBufferBytes + bytes > kMaxBufferedBytes)
    {
        NETWORK_ERROR("RPC '%s' of player %d is not buffered: the RPC buffer is full", name.c_str(), senderID);
        return;
    }
    BufferedRPC call;
    call.name = name;
    call.viewID = viewID;
    call.senderID = senderID;
    call.group = static_cast<uint8_t>(group);
    call.payload = payload;
    m_RPCBuffer.push_back(std::move(call));
    m_RPCBufferBytes += bytes;
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Added RPC '%s' to buffer.", name.c_str());
}

void NetworkManager::SendRPCBuffer(const NetworkPlayer& player)
{
    // Every buffered call is sent with the same current time, in buffer order.
    uint64_t now = GetNetTime();
    for (const BufferedRPC& call : m_RPCBuffer)
        if (!SendCall(call.name, call.payload, player, &now))
            NETWORK_ERROR(player.relayed ? "Couldn't send buffered RPCs to proxied client"
                                         : "Couldn't send buffered RPCs to client");
}

void NetworkManager::RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask)
{
    // The buffer lives on the server, so a client sends the request with the fields
    // HandleRemoveRPCs reads, in the same order.
    if (IsClient())
    {
        BitStream request;
        request.Write(static_cast<uint8_t>(kRemoveRPCs));
        request.Write(static_cast<int32_t>(playerID));
        WriteViewID(viewID, request);
        request.Write(groupMask);
        if (Send(request, m_ServerAddress))
            NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Sent remove RPCs player command to server");
        else
            NETWORK_ERROR("Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    // A default view identifier matches every view, and a player ID of -1 matches every sender;
    // the group mask always applies.
    bool anyView = viewID == NetworkViewID();
    // Walking from the end lets erase remove entries without shifting ones not yet visited.
    for (size_t i = m_RPCBuffer.size(); i-- > 0;)
    {
        const BufferedRPC& call = m_RPCBuffer[i];
        if (!IsGroupInMask(groupMask, call.group) || (!anyView && !(call.viewID == viewID)) ||
            (playerID != -1 && call.senderID != playerID))
            continue;
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                    "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call.name.c_str(),
                    ViewIDToString(call.viewID).c_str(), call.senderID, call.group);
        // Subtracts the same size AddToBuffer added, keeping m_RPCBufferBytes equal to the sum
        // over the buffer.
        m_RPCBufferBytes -= call.payload.GetNumberOfBytesUsed() + call.name.size();
        m_RPCBuffer.erase(m_RPCBuffer.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::HandleRemoveRPCs(const NetPacket& packet)
{
    std::string sender = packet.systemAddress.ToString();
    LoadMessage(packet);
    int32_t playerID = 0;
    uint32_t groupMask = 0;
    NetworkViewID viewID;
    if (!m_Stream.Read(playerID) || !ReadViewID(viewID, m_Stream) || !m_Stream.Read(groupMask))
    {
        ReportFromSender(Format("Malformed remove RPCs command from %s", sender.c_str()), kRemoveRPCs,
                         packet.systemAddress);
        return;
    }
    // A client may only take back its own calls.
    int senderID = FindPlayerID(packet.systemAddress);
    // The request is applied only on a server, only for a connected player, and only for that
    // player's own calls or for -1.
    if (!IsServer() || senderID == -1 || (playerID != -1 && playerID != senderID))
    {
        ReportFromSender(
            Format("Refused to remove buffered RPCs of player %d at the request of %s", playerID, sender.c_str()),
            kRemoveRPCs, packet.systemAddress);
        return;
    }
    // The sender's own ID is passed instead of the requested one, so a request for -1 removes only
    // the sender's calls.
    RemoveRPCs(senderID, viewID, groupMask);
}
