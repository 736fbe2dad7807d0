// Owns the network peer and drives one network session at a time, as server, client or
// disconnected. NetworkUpdate runs each frame. It drains received packets while the message queue
// runs, exposes the current packet through m_Packet during HandlePacket, and then synchronizes
// views while the peer is active. InitializeServer and Connect start the peer, and Disconnect
// returns every session field to its idle value. Players live in a vector searched linearly by
// address or ID. Views sit in intrusive lists: one holding every view, and sync and non-sync lists
// that identifier lookups walk.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Runtime/Network/NetworkManager.h"

#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(NetworkManager)

const char* const NetworkManager::kDefaultProxyHost = "127.0.0.1";
const char* const NetworkManager::kConnectFailedMessage =
    "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.";

namespace
{
// The kit's service thread wakes on every datagram; this only bounds its timer resolution.
constexpr int kPeerThreadSleepMs = 5;
// A client's peer also reaches the relay proxy, the facilitator and the master server.
constexpr int kClientConnections = 4;
// Added to the requested connection count when a server starts its peer.
constexpr int kServiceConnections = 3;
// Passed to the peer's Shutdown when the application quits.
constexpr int kQuitBlockMs = 100;
} // namespace

// RegisterRemoteCalls runs before anything can arrive. Disconnect then sets the session fields to
// their disconnected values.
NetworkManager::NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode), m_Peer(std::make_unique<NetPeer>())
{
    RegisterRemoteCalls();
    Disconnect(0, true);
    ResetEndpointSettings();
}

// The peer is shut down with no blocking before the views are detached.
NetworkManager::~NetworkManager()
{
    StopConnectionTestAndPings();
    SetUseNAT(false);
    m_Peer->Shutdown(0);
    UnlinkAllViews();
}

// Always takes the first node, so the loop ends only if DetachFromManager removes that view from
// m_AllViews.
void NetworkManager::UnlinkAllViews()
{
    while (!m_AllViews.IsEmptyList())
    {
        NetworkView& view = *static_cast<NetworkView*>(m_AllViews.GetNext()->GetData());
        view.DetachFromManager();
    }
}

// The reverse prefab-to-asset map is not serialized; DidLoad rebuilds it.
template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

void NetworkManager::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Rebuilt from the serialized forward map, keyed by each prefab's instance ID.
    m_PrefabToAsset.clear();
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabToAsset[entry.second.GetInstanceID()] = entry.first;
}

// A zero address counts as unset; ResolveProxyAddress resolves the default host only when the
// proxy address is zero.
void NetworkManager::ResetEndpointSettings()
{
    m_FacilitatorAddress = NetAddress::Zero();
    m_TesterAddress = NetAddress::Zero();
    m_ProxyAddress = NetAddress::Zero();
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

void NetworkManager::ApplicationQuit()
{
    InputManager* input = GetInputManagerPtr();
    // Does nothing unless the input manager reports that the application is quitting.
    if (!input || !input->ShouldQuit())
        return;
    Disconnect(kQuitBlockMs, true);
    m_MinimumViewIDs = NetworkViewIDAllocator::kDefaultMinimumAvailable;
    SetUseNAT(false);
    StopConnectionTestAndPings();
    ResetEndpointSettings();
    m_MaxConnections = 0;
}

void NetworkManager::NetworkUpdate()
{
    // m_Packet is non-null only while HandlePacket runs on that packet.
    m_Packet = nullptr;
    std::unique_ptr<NetPacket> packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    double now = GetTimeSinceStartup();
    UpdateNATAttempt(now);
    if (m_Tester)
        m_TesterStatus = m_Tester->Update(now);
    UpdatePings();
    while (packet)
    {
        m_Packet = packet.get();
        bool goOn = HandlePacket(*packet);
        m_Packet = nullptr;
        // A handler that returns false ends this update early, and view synchronization is skipped
        // for the frame.
        if (!goOn)
            return;
        packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }
    if (m_Peer->IsActive())
        SynchronizeViews();
}

// Returns 0 on success and -1 on a bad argument, a running peer or a failed startup. The peer gets
// three more connections than requested, but incoming connections stay limited to the request: 32
// gives 35 and 32. The server is always player 0, and m_SendGroups is set to send every group.
int NetworkManager::InitializeServer(int connections, int port, const std::string& bindHost)
{
    RETURN_IF(connections < 0 || port < 0 || port > 65535, -1,
              "Cannot start a server for %d connections on port %d: connections must be 0 or more and the port "
              "between 0 and 65535",
              connections, port);
    RETURN_IF(m_Peer->IsActive(), -1, "Cannot start a server while the network is running; disconnect first.");
    if (!m_Peer->Startup(connections + kServiceConnections, kPeerThreadSleepMs, static_cast<uint16_t>(port), bindHost))
    {
        NETWORK_ERROR("Failed to initialize network interface. Is the listen port already in use?");
        return -1;
    }
    m_Peer->SetMaximumIncomingConnections(connections);
    m_MaxConnections = connections;
    m_PeerType = kServer;
    m_PlayerID = 0;
    m_PlayerCounter = 0;
    m_Allocator.Initialize(NetworkViewIDAllocator::kDefaultBatchSize, m_MinimumViewIDs, 0, 0);
    m_SendGroups = ~0u;
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Running as server. Player ID is 0.");
    // A server using NAT punch-through must be known to the facilitator.
    if (m_UseNAT && !ReconnectToFacilitator())
        NETWORK_ERROR("Failed to connect to the NAT facilitator at %s", m_FacilitatorAddress.ToString().c_str());
    if (!m_UseProxy)
    {
        SendToAllActive(kOnServerInitialized, m_PlayerID);
        return 0;
    }
    // With a relay proxy the scripts hear of the server once the proxy has answered.
    if (ResolveProxyAddress() && !m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword,
                                                  kConnectAttempts, kConnectIntervalMs))
        NETWORK_ERROR("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
    return 0;
}

// An already active peer is reused as it is.
bool NetworkManager::StartPeerAsClient()
{
    if (m_Peer->IsActive())
        return true;
    if (m_Peer->Startup(kClientConnections, kPeerThreadSleepMs, 0))
        return true;
    NETWORK_ERROR("Failed to initialize network interface.");
    return false;
}

// After the first successful resolution the address is no longer zero, so later calls reuse it.
bool NetworkManager::ResolveProxyAddress()
{
    if (!(m_ProxyAddress == NetAddress::Zero()))
        return true;
    NetAddress resolved;
    if (!ResolveNetAddress(kDefaultProxyHost, kDefaultProxyPort, resolved))
    {
        NETWORK_ERROR("Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                      "to a server.");
        return false;
    }
    m_ProxyAddress = resolved;
    return true;
}

// Returns 0 on success, -2 when proxy resolution or the proxy connection fails, and -3 for a bad
// port or a failed direct connect. Through a proxy, the peer connects to the proxy and keeps the
// real server's address and password.
int NetworkManager::Connect(const std::string& host, int port, const std::string& password)
{
    m_Connecting = true;
    SetUseNAT(false);
    if (port < 1 || port > 65535 || !StartPeerAsClient())
    {
        NETWORK_ERROR("%s", kConnectFailedMessage);
        return -3;
    }
    if (m_UseProxy)
    {
        NetAddress server;
        if (!ResolveProxyAddress() || !ResolveNetAddress(host, static_cast<uint16_t>(port), server) ||
            !m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword, kConnectAttempts,
                             kConnectIntervalMs))
        {
            NETWORK_ERROR("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return -2;
        }
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Sent connect request to proxy at %s\n",
                    m_ProxyAddress.ToString().c_str());
        m_ServerAddress = server;
        m_ServerPassword = password;
    }
    else if (!m_Peer->Connect(host, static_cast<uint16_t>(port), password, kConnectAttempts, kConnectIntervalMs))
    {
        NETWORK_ERROR("%s", kConnectFailedMessage);
        return -3;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Running as client. No player ID set yet.");
    return 0;
}

// Scripts hear of the disconnection only if a session was running. Clearing each view's initial
// state makes the next session send it afresh.
void NetworkManager::Disconnect(int blockMs, bool resetSecurity)
{
    if (m_PeerType != kDisconnected)
        SendToAllActive(kOnDisconnectedFromServer, kNetIdDisconnection);
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        masterServer->UnregisterHost();
        masterServer->CloseQueryConnection();
    }
    m_Peer->Shutdown(blockMs);
    if (resetSecurity)
        m_Peer->SetIncomingPassword("");
    m_Players.clear();
    m_RPCBuffer.clear();
    m_RPCBufferBytes = 0;
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = NetAddress::Unassigned();
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_LastSendTime = -1.0;
    m_NATAttemptPending = false;
    m_Connecting = false;
    m_UsedScopeIndices.Resize(0);
    for (ListNode* node = m_AllViews.GetNext(); node != &m_AllViews; node = node->GetNext())
        static_cast<NetworkView*>(node->GetData())->ClearInitialState();
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password);
}

// Returns -1 for an address that is not in the player list.
int NetworkManager::FindPlayerID(const NetAddress& address) const
{
    for (const NetworkPlayer& player : m_Players)
        if (player.address == address)
            return player.playerID;
    return -1;
}

NetworkPlayer* NetworkManager::FindPlayer(int playerID)
{
    for (NetworkPlayer& player : m_Players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

NetworkPlayer* NetworkManager::FindPlayerByAddress(const NetAddress& address)
{
    for (NetworkPlayer& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

NetAddress NetworkManager::GetPlayerAddress(int playerID) const
{
    for (const NetworkPlayer& player : m_Players)
        if (player.playerID == playerID)
            return player.address;
    return NetAddress::Unassigned();
}

// An address missing from the player list has no group enabled.
bool NetworkManager::IsReceivingEnabled(const NetAddress& address, int group) const
{
    for (const NetworkPlayer& player : m_Players)
        if (player.address == address)
            return IsGroupInMask(player.receiveGroups, group);
    return false;
}

bool NetworkManager::IsSendingEnabled(const NetAddress& address, int group) const
{
    for (const NetworkPlayer& player : m_Players)
        if (player.address == address)
            return IsGroupInMask(player.sendGroups, group);
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo,
                "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
    return false;
}

// The player is copied before scripts are notified, since they may change the list. The entry is
// then found again by ID rather than by position before it is erased.
void NetworkManager::RemovePlayer(const NetAddress& address)
{
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        if (!(m_Players[i].address == address))
            continue;
        m_Players[i].disconnected = true;
        NetworkPlayer player = m_Players[i];
        SendToAllActive(kOnPlayerDisconnected, player.playerID);
        m_UsedScopeIndices.Reset(static_cast<size_t>(player.scopeIndex));
        // A script may have changed the list while it heard of the disconnection.
        for (size_t j = 0; j < m_Players.size(); ++j)
            if (m_Players[j].playerID == player.playerID)
            {
                m_Players.erase(m_Players.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        return;
    }
    NETWORK_ERROR("A client which was not in the connected player list disconnected. ???");
}

// Returns the lowest free index, growing the set by one when every index is taken. With bits 1,0,1
// it returns 1, and with bits 1,1 it grows to three bits and returns 2. Every view then gets the
// new index in scope, with its initial state not yet sent.
int NetworkManager::AllocateScopeIndex()
{
    size_t count = m_UsedScopeIndices.Size();
    size_t index = 0;
    while (index < count && m_UsedScopeIndices.Test(index))
        ++index;
    if (index == count)
        m_UsedScopeIndices.ResizeWithValue(count + 1, true);
    else
        m_UsedScopeIndices.Set(index);
    for (ListNode* node = m_AllViews.GetNext(); node != &m_AllViews; node = node->GetNext())
    {
        NetworkView& view = *static_cast<NetworkView*>(node->GetData());
        view.SetInitialStateSent(static_cast<int>(index), false);
        view.SetScope(static_cast<int>(index), true);
    }
    return static_cast<int>(index);
}

void NetworkManager::AddToAllViews(NetworkView& view)
{
    ListNode::InsertBefore(m_AllViews, view.GetAllViewsNode());
}

void NetworkManager::AddToSyncList(NetworkView& view, bool synchronized)
{
    ListNode::InsertBefore(synchronized ? m_SyncViews : m_NonSyncViews, view.GetSyncListNode());
}

// Walks the sync list and then the non-sync list, so a view is found only once it sits in one of
// them. FindView logs when nothing is found.
NetworkView* NetworkManager::LookupView(const NetworkViewID& id)
{
    for (ListHead* list : {&m_SyncViews, &m_NonSyncViews})
        for (ListNode* node = list->GetNext(); node != list; node = node->GetNext())
        {
            NetworkView* view = static_cast<NetworkView*>(node->GetData());
            if (view->GetViewID() == id)
                return view;
        }
    return nullptr;
}

NetworkView* NetworkManager::FindView(const NetworkViewID& id)
{
    NetworkView* view = LookupView(id);
    if (!view)
        NETWORK_ERROR("View ID %s not found during lookup. Strange behaviour may occur", ViewIDToString(id).c_str());
    return view;
}

void NetworkManager::SendToAllActive(const MessageIdentifier& message, int value)
{
    MessageData data = MessageData::FromInt(value, kMessageParameterInt);
    SendMessageToAllActiveGameObjects(message, data);
}

void NetworkManager::SendToAllActive(const MessageIdentifier& message)
{
    MessageData data;
    SendMessageToAllActiveGameObjects(message, data);
}
