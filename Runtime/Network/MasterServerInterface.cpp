// Keeps this game's row in the master server's table and fetches other hosts' rows. Registration
// rides on the network manager's peer: RegisterHost and SendHostUpdate first make sure that peer
// is connected to the resolved master server. When a connection has to be started, they set a
// pending flag and return, and the work resumes when the connection is accepted. Host lists use
// the separate m_QueryPeer with m_QueryClient attached. NetworkUpdate resends the row on a timer,
// closes an idle query peer and drains its packets into HandleMasterServerMessage; an
// m_MasterServerAddress equal to NetAddress::Zero means not yet resolved.
#define OXBEL_LOG_FILE "Runtime/Network/MasterServerInterface"
#include "Runtime/Network/MasterServerInterface.h"

#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"

OXBEL_IMPLEMENT_CLASS(MasterServerInterface)

const char* const MasterServerInterface::kDefaultHost = "127.0.0.1";

namespace
{
// Passed unchanged as the first argument of the UpdateRow and QueryTable calls below.
const uint8_t kProtocolBytes[3] = {2, 0, 0};
constexpr uint8_t kUpdateModeAddOrChange = 1;

// Used by RegisterHost's argument checks, with codes 0, 1 and 2 in the order those checks run.
void SendEvent(int event)
{
    NetworkManager::SendToAllActive(kOnMasterServerEvent, event);
}
} // namespace

MasterServerInterface::MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode)
    : GlobalGameManager(allocator, mode)
{
}

MasterServerInterface::~MasterServerInterface()
{
    // Closes the query connection and detaches m_QueryClient from the query peer when the manager
    // is destroyed.
    CloseQueryConnection();
}

int MasterServerInterface::GetDebugLevel() const
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // Without a network manager, nothing is logged above level 0.
    return manager ? manager->GetDebugLevel() : 0;
}

bool MasterServerInterface::IsMasterServer(const NetAddress& address) const
{
    // While no address is set, nothing counts as the master server, not even a packet from the
    // zero address itself.
    return !(m_MasterServerAddress == NetAddress::Zero()) && address == m_MasterServerAddress;
}

bool MasterServerInterface::ResolveMasterServer()
{
    // An address already set, whether resolved earlier or given through SetMasterServerAddress, is
    // kept without resolving again.
    if (!(m_MasterServerAddress == NetAddress::Zero()))
        return true;
    if (ResolveNetAddress(kDefaultHost, kDefaultPort, m_MasterServerAddress))
        return true;
    // Resetting to zero keeps the unresolved marker, so the next call tries the default host
    // again.
    m_MasterServerAddress = NetAddress::Zero();
    NETWORK_ERROR("Cannot resolve master server address, you must be connected to the internet before using it or "
                  "set the address to something accessible to you.");
    return false;
}

// Returns true only when the network manager's peer is already connected to the master server.
// When a connection has to be started, it also returns false, with m_ConnectingForRegistration
// set, and the caller's work resumes from the connection-accepted handler.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager || !ResolveMasterServer())
        return false;
    NetPeer& peer = manager->GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    if (!peer.Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, "",
                      NetworkManager::kConnectAttempts, NetworkManager::kConnectIntervalMs))
    {
        NETWORK_ERROR("Internal error while attempting to connect to master server\n");
        // Scripts get code -5 through OnFailedToConnectToMasterServer.
        NetworkManager::SendToAllActive(kOnFailedToConnectToMasterServer, -5);
        return false;
    }
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Attempting to connect to master server at %s:%d",
                m_MasterServerAddress.ToString(false).c_str(), m_MasterServerAddress.port);
    m_ConnectingForRegistration = true;
    return false;
}

// Checks its arguments, stores them, attaches the registration client to the network manager's
// peer and, once connected, sends a fresh row. A call made while a connection is in progress, or
// within kRegistrationIntervalSeconds of the last send, is dropped; the initial time of -1000 lets
// the first call through. When EnsureRegistrationConnection starts a connection, the stored
// strings are registered again from the accept handler.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    double now = GetTimeSinceStartup();
    if (m_ConnectingForRegistration || now - m_LastRegistrationTime < kRegistrationIntervalSeconds)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        NETWORK_ERROR("Empty game type given during host registration, aborting");
        SendEvent(0);
        return;
    }
    if (gameName.empty())
    {
        NETWORK_ERROR("Empty game name given during host registration, aborting");
        SendEvent(1);
        return;
    }
    // A listening port of 0 means the game is not running as a host yet.
    if (!manager || manager->GetPeer().GetListeningPort() == 0)
    {
        NETWORK_ERROR("It's not possible to register a host until it is running.");
        SendEvent(2);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    // The client is created once and reused across registrations.
    if (!m_RegistrationClient)
        m_RegistrationClient = std::make_unique<LightweightDatabaseClient>();
    manager->GetPeer().AttachPlugin(m_RegistrationClient.get());
    if (!EnsureRegistrationConnection())
        return;
    BuildHostRow();
    m_LastRegistrationTime = now;
    // Sent without the identifier, so RegisterHost always asks for a new row; the identifier the
    // master server returns is used by later SendHostUpdate calls.
    SendRowUpdate(false);
    // Indexes follow BuildHostRow's order: 0 is NAT, 2 connected players, 3 player limit and 4
    // password protected.
    const DatabaseCell* cells[8];
    for (size_t i = 0; i < 8; ++i)
        cells[i] = &m_HostRow[i].second;
    NETWORK_LOG(GetDebugLevel(), kNetworkDebugTrace, "%s \"%s\", %d, %d, %s, \"%s\"",
                Format("Sent host registration to master server, registering a %sNAT assisted game as\n",
                       cells[0]->number != 0 ? "" : "non-")
                    .c_str(),
                m_GameName.c_str(), static_cast<int>(cells[2]->number), static_cast<int>(cells[3]->number),
                cells[4]->number != 0 ? "password protected" : "not password protected", m_Comment.c_str());
    m_Registered = true;
}

void MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    // -1 means no identifier yet; its cast value is never sent in that case, because a null
    // pointer goes instead.
    uint32_t rowID = static_cast<uint32_t>(m_RowIdentifier);
    bool hasID = withIdentifier && m_RowIdentifier != -1;
    m_RegistrationClient->UpdateRow(kProtocolBytes, m_GameType, "", kUpdateModeAddOrChange, hasID ? &rowID : nullptr,
                                    m_HostRow, m_MasterServerAddress, false);
}

// Resends the row after a change, with the row identifier when one is known. Only one update may
// wait for a connection at a time, and without an attached registration client there is nothing to
// update.
void MasterServerInterface::SendHostUpdate()
{
    if (m_UpdatePending)
    {
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo,
                    "Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    if (!m_RegistrationClient || !m_RegistrationClient->IsAttached())
        return;
    if (!EnsureRegistrationConnection())
    {
        // The pending flag is set only when a connection was actually started, so the accept
        // handler calls this method again.
        m_UpdatePending = m_ConnectingForRegistration;
        return;
    }
    // An unchanged row is not resent.
    if (!BuildHostRow())
        return;
    m_LastRegistrationTime = GetTimeSinceStartup();
    SendRowUpdate(true);
    if (m_RowIdentifier == -1)
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Sent new host update to master server");
    else
        NETWORK_LOG(GetDebugLevel(), kNetworkDebugInfo, "Sent host update to master server with identifier %d",
                    m_RowIdentifier);
    m_Registered = true;
}

// Builds the eight host cells in a fixed column order and stores them in m_HostRow, returning
// false when they equal the stored row. Example: a non-dedicated host with 3 connected players and
// 7 maximum connections counts itself, giving 4 and 8.
bool MasterServerInterface::BuildHostRow()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (!manager)
        return false;
    char addresses[kMaxInterfaceAddresses][16];
    int count = GetInterfaceAddresses(addresses);
    if (count == 0)
        NETWORK_ERROR("Could not retreive internal IP address. Host registration failed.");
    // Each interface address fills one 16-byte slot: a count of 2 gives a 32-byte cell, and a
    // count of 0 gives an empty one.
    std::vector<uint8_t> addressCell(reinterpret_cast<uint8_t*>(addresses),
                                     reinterpret_cast<uint8_t*>(addresses) + count * kAddressSlotBytes);
    int extraPlayer = m_DedicatedServer ? 0 : 1;
    LightweightDatabaseClient::Cells row = {
        {"NAT", DatabaseCell::Numeric(manager->GetUseNAT() ? 1 : 0)},
        {"Game name", DatabaseCell::Text(m_GameName)},
        {"Connected players", DatabaseCell::Numeric(static_cast<double>(manager->GetPlayers().size() + extraPlayer))},
        {"Player limit", DatabaseCell::Numeric(manager->GetMaxConnections() + extraPlayer)},
        {"Password protected", DatabaseCell::Numeric(manager->GetPeer().GetIncomingPassword().empty() ? 0 : 1)},
        {"IP address", DatabaseCell::Binary(addressCell)},
        {"Port", DatabaseCell::Numeric(manager->GetPeer().GetListeningPort())},
        {"Comment", DatabaseCell::Text(m_Comment)},
    };
    // An empty game name or comment, or no interface address, makes the row count as changed, so
    // it is stored and sent every time.
    bool unchanged = m_HostRow.size() == row.size() && !m_GameName.empty() && !m_Comment.empty() && count > 0;
    for (size_t i = 0; unchanged && i < row.size(); ++i)
        unchanged = m_HostRow[i].second == row[i].second;
    if (unchanged)
        return false;
    m_HostRow = row;
    return true;
}

// Removes the row only while connected and after an identifier has arrived, and detaches the
// registration client only when this peer is a server. Local registration state is cleared in
// every case.
void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager && m_RegistrationClient && m_RegistrationClient->IsAttached())
    {
        if (manager->GetPeer().IsConnected(m_MasterServerAddress) && m_RowIdentifier != -1)
            m_RegistrationClient->RemoveRow(m_GameType, "", static_cast<uint32_t>(m_RowIdentifier),
                                            m_MasterServerAddress, false);
        if (manager->IsServer())
            manager->GetPeer().DetachPlugin(m_RegistrationClient.get());
    }
    m_RowIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// The query time is refreshed even when the call is dropped, which keeps NetworkUpdate's idle
// timer from closing the query peer.
void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = GetTimeSinceStartup();
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        NETWORK_ERROR("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveMasterServer())
        return;
    // When already connected, the game type's table is requested at once and the answer arrives
    // through HandleHostList.
    if (m_QueryPeer.IsActive() && m_QueryPeer.IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(kProtocolBytes, m_GameType, "", m_MasterServerAddress, false);
        return;
    }
    // Set before connecting so that the accept handler repeats this call, which then takes the
    // connected branch.
    m_QueryPending = true;
    if (!m_QueryPeer.IsActive() && !m_QueryPeer.Startup(1, 30, 0, m_QueryBindHost))
    {
        NetworkManager::SendToAllActive(kOnFailedToConnectToMasterServer, -2);
        return;
    }
    m_QueryPeer.AttachPlugin(&m_QueryClient);
    if (m_QueryPeer.Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, "",
                            NetworkManager::kConnectAttempts, NetworkManager::kConnectIntervalMs))
        return;
    // When Connect fails, a full peer is told apart from other failures; only the other failures
    // notify scripts, with code -3.
    if (m_QueryPeer.NumberOfConnections() >= m_QueryPeer.GetMaximumNumberOfPeers())
        NETWORK_ERROR("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        NETWORK_ERROR("Internal error while attempting to connect to master server.");
        NetworkManager::SendToAllActive(kOnFailedToConnectToMasterServer, -3);
    }
}

void MasterServerInterface::CloseQueryConnection()
{
    m_QueryPeer.Shutdown(200);
    m_QueryPeer.DetachPlugin(&m_QueryClient);
}

// Called when the network manager's master server connection is lost or fails, so that no deferred
// action runs on a later accept.
void MasterServerInterface::ClearPendingFlags()
{
    m_ConnectingForRegistration = false;
    m_QueryPending = false;
    m_UpdatePending = false;
}

void MasterServerInterface::NetworkUpdate()
{
    double now = GetTimeSinceStartup();
    // A periodic resend needs a positive rate, a registered host, the rate's seconds elapsed, a
    // game name of at least two characters and no connection in progress. Example: with a rate of
    // 10 and the last send at 100 s, the first eligible tick comes after 110 s.
    if (m_UpdateRate > 0 && m_Registered && now - m_LastRegistrationTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_ConnectingForRegistration)
        SendHostUpdate();
    if (!m_QueryPeer.IsActive())
        return;
    // A query peer left unused for kIdleQuerySeconds is shut down while nothing is registered or
    // connecting.
    if (!m_Registered && !m_ConnectingForRegistration && now - m_LastQueryTime > kIdleQuerySeconds)
        m_QueryPeer.Shutdown(50);
    // Query peer packets go through the same handler as master server packets from the network
    // manager's peer.
    while (std::unique_ptr<NetPacket> packet = m_QueryPeer.Receive())
        HandleMasterServerMessage(*packet);
}

// Restores the defaults the header gives these members; the last send and query times are kept.
void MasterServerInterface::ResetSettings()
{
    m_HostList.clear();
    m_MasterServerAddress = NetAddress::Zero();
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RowIdentifier = -1;
    ClearPendingFlags();
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
    m_QueryBindHost.clear();
}

void MasterServerInterface::ApplicationQuit()
{
    InputManager* input = GetInputManagerPtr();
    // Only a real quit resets anything; otherwise the settings survive.
    if (!input || !input->ShouldQuit())
        return;
    m_QueryPeer.Shutdown(100);
    ResetSettings();
}
