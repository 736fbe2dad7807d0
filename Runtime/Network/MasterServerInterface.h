#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/NetKit/LightweightDatabaseClient.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Network/NetworkSenderReports.h"

class NetworkManager;

// Each address of a host's list travels in a slot of this many bytes, padded with zeros.
constexpr size_t kAddressSlotBytes = 16;

// One game the master server lists.
struct HostData
{
    int useNAT = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ip;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid; // the master server's text column
};

// Registers this peer's game as a host with the master server (a lightweight database: one table per game type,
// one row per host) and fetches the hosts of a game type. Registration goes over the network manager's peer, so
// the master server sees the game's own address; queries over a peer of its own. Scripts hear of results
// through "OnMasterServerEvent", "OnFailedToConnectToMasterServer" and "OnDisconnectedFromMasterServer".
// Global manager in slot 16; main thread only. The master server is a service outside the player; by default
// one is looked for on this machine.
class MasterServerInterface : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(MasterServerInterface, GlobalGameManager)

public:
    static constexpr int kDefaultPort = 23466;
    static const char* const kDefaultHost;
    static constexpr double kRegistrationIntervalSeconds = 2.0;
    static constexpr double kIdleQuerySeconds = 20.0;

    MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    // Runs only when the application really quits: closes the query connection and restores the settings.
    void ApplicationQuit() override;
    // Sends the host update when it is due, closes an idle query connection, handles the query peer's messages.
    void NetworkUpdate() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void CloseQueryConnection();
    // A master-server message of either peer; refused (reported rarely) when it does not come from the master
    // server.
    void HandleMasterServerMessage(const NetPacket& packet);
    // 201 on the network manager's peer: host updates go to another master server from now on.
    void RedirectHostUpdates(const NetPacket& packet);
    // The network manager lost or could not make its connection to the master server.
    void ClearPendingFlags();

    bool IsMasterServer(const NetAddress& address) const;
    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    void SetMasterServerAddress(const NetAddress& address) { m_MasterServerAddress = address; }
    const NetAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    // The local address the query peer's socket is bound to when it starts (empty: every interface).
    void SetQueryBindHost(const std::string& host) { m_QueryBindHost = host; }
    int GetRowIdentifier() const { return m_RowIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    NetPeer& GetQueryPeer() { return m_QueryPeer; }

private:
    bool IsFromMasterServer(const NetPacket& packet);
    bool ResolveMasterServer();
    bool EnsureRegistrationConnection();
    bool BuildHostRow();
    void SendRowUpdate(bool withIdentifier);
    void HandleHostList(const NetPacket& packet);
    bool ReadHost(const DatabaseRow& row, HostData& host);
    void HandleRedirect(const NetPacket& packet);
    void HandleText(const NetPacket& packet);
    bool ReadRedirect(const NetPacket& packet, NetAddress& masterServer, NetAddress& facilitator);
    void ResetSettings();
    int GetDebugLevel() const;

    NetPeer m_QueryPeer;
    std::string m_QueryBindHost;
    LightweightDatabaseClient m_QueryClient;
    // On the network manager's peer while a host is registered; it leaves that peer when either goes.
    std::unique_ptr<LightweightDatabaseClient> m_RegistrationClient;
    bool m_ConnectingForRegistration = false;
    bool m_QueryPending = false;
    bool m_UpdatePending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int m_RowIdentifier = -1;
    bool m_Registered = false;
    double m_LastRegistrationTime = -1000.0;
    NetAddress m_MasterServerAddress = NetAddress::Zero();
    int m_UpdateRate = 10;
    LightweightDatabaseClient::Cells m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = -1000.0;
    SenderReports m_RefusalReports{1, kSenderReportSeconds};
};
