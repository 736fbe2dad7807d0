#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Platform/NetKit/NetTypes.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Network/AssetGUID.h"
#include "Runtime/Network/NetworkSenderReports.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DynamicBitset.h"
#include "Runtime/Utilities/ListNode.h"

class ConnectionTester;
class GameObject;
class MessageIdentifier;
class PingTime;
class NetPeer;
class NetworkView;
class Transform;
struct NetRemoteCall;

// A connected player as this peer knows it (copied by value).
struct NetworkPlayer
{
    int playerID = -1;
    int scopeIndex = 0; // bit in the views' scope and initial-state sets
    NetAddress address; // where its messages come from
    uint32_t receiveGroups = ~0u;
    uint32_t sendGroups = ~0u;
    bool disconnected = false; // set just before the record goes
    bool relayed = false;      // reaches this server through the relay proxy
    std::string guidText;
};

// Whether a 32-bit group mask has the group's bit; groups outside 0..31 have none.
inline bool IsGroupInMask(uint32_t mask, int group)
{
    return group >= 0 && group < 32 && ((mask >> group) & 1u) != 0;
}

// A call the server keeps to replay to players who connect later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int senderID = -1;
    uint8_t group = 0;
    BitStream payload;
};

// This peer's side of a networked game: the kit's peer, the connected players, the network views, the view
// identifier batches and the endpoints of the relay proxy. Its frame update takes every waiting message from the
// peer and handles it; scripts learn of connections through engine messages to all active game objects. Global
// manager in slot 15; main thread only. Nothing in the game starts a server or a connection: tools and tests do.
class NetworkManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(NetworkManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(NetworkManager)

public:
    enum PeerType
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };
    // Engine message ids of the state, handshake and relay messages.
    enum MessageId : uint8_t
    {
        kStateUpdate = 127,
        kStateInitial = 128,
        kServerInit = 129,
        kRemoveRPCs = 130,
        kClientInit = 131,
        kProxiedClientInit = 132,
        kProxyMarker = 133,
        kRelayWrapper = 134,
        kRelayedMessage = 135,
        kProxyRelay = 136,
        // Through the relay, a server's refusal of a proxied client: the kit's refusal code follows (23 wrong
        // password, 22 too many wrong passwords).
        kRelayRefusal = 137,
        kMasterServerRowIdentifier = 200,
        kMasterServerRedirect = 201,
        kMasterServerText = 202,
    };
    static constexpr int kDefaultProxyPort = 10746;
    // Every connection the manager starts gives up after this many attempts this far apart.
    static constexpr int kConnectAttempts = 12;
    static constexpr int kConnectIntervalMs = 500;
    static const char* const kConnectFailedMessage;
    // The relay proxy is a service outside the player; by default one is looked for on this machine.
    static const char* const kDefaultProxyHost;

    NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~NetworkManager() override;

    // Rebuilds the prefab-to-asset map.
    void DidLoad(int mode) override;
    bool SkipReferenceTracking() const override { return true; }
    // Runs only when the application really quits: disconnects and restores the endpoint settings.
    void ApplicationQuit() override;
    // The frame update: handles every waiting message.
    void NetworkUpdate() override;

    // Starts a server listening on port (0: any free port; bindHost empty: every interface). 0 on success,
    // -1 when the peer cannot start (reported).
    int InitializeServer(int connections, int port, const std::string& bindHost = "");
    // Starts a client connection: 0, -2 (the proxy refused the request) or -3 (the kit refused it).
    int Connect(const std::string& host, int port, const std::string& password);
    // Leaves the game (telling the scripts when it was in one) and resets the session state.
    void Disconnect(int blockMs, bool resetSecurity);

    // Handles one received message; false ends this frame's update.
    bool HandlePacket(const NetPacket& packet);

    // Players.
    int FindPlayerID(const NetAddress& address) const;
    NetworkPlayer* FindPlayer(int playerID);
    NetworkPlayer* FindPlayerByAddress(const NetAddress& address);
    NetAddress GetPlayerAddress(int playerID) const;
    bool IsReceivingEnabled(const NetAddress& address, int group) const;
    bool IsSendingEnabled(const NetAddress& address, int group) const;
    const std::vector<NetworkPlayer>& GetPlayers() const { return m_Players; }
    void RemovePlayer(const NetAddress& address);
    // The first free scope index (every view puts it in scope), growing the set when all are taken.
    int AllocateScopeIndex();
    int GetScopeIndexCount() const { return static_cast<int>(m_UsedScopeIndices.Size()); }

    // Views (NetworkView keeps itself in these lists).
    void AddToAllViews(NetworkView& view);
    void AddToSyncList(NetworkView& view, bool synchronized);
    // Searches the synchronised views, then the others; reports and answers null when none matches.
    NetworkView* FindView(const NetworkViewID& id);
    // FindView without its report, for messages from the network: their callers report a missing view as the
    // sender's doing, at the rate SenderReports allows.
    NetworkView* LookupView(const NetworkViewID& id);
    ListNode& GetAllViews() { return m_AllViews; }

    NetPeer& GetPeer() { return *m_Peer; }
    PeerType GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int GetPlayerID() const { return m_PlayerID; }
    NetworkViewIDAllocator& GetAllocator() { return m_Allocator; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetMinimumViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumViewIDs(int count) { m_MinimumViewIDs = count; }
    uint32_t GetSendGroups() const { return m_SendGroups; }
    bool IsMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    int GetMaxConnections() const { return m_MaxConnections; }
    // Connections must give this password; empty lets everyone in. Travels in clear (see the README).
    void SetIncomingPassword(const std::string& password);
    const NetAddress& GetServerAddress() const { return m_ServerAddress; }

    // The relay proxy; its address (with port) is zero until set or resolved from the default.
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyAddress(const NetAddress& address) { m_ProxyAddress = address; }
    const NetAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    int GetRelayPort() const { return m_RelayPort; }

    const std::map<AssetGUID, PPtr<GameObject>>& GetAssetToPrefab() const { return m_AssetToPrefab; }

    // Remote procedure calls (NetworkRPC.cpp). The scripting layer reports each script method marked as remote
    // callable; every network manager then handles calls of that name.
    static void RegisterScriptRPC(const char* name);
    // A client asks the server (130); the server removes its buffered calls of the player (-1: any), view (the
    // unassigned identifier: any) and groups.
    void RemoveRPCs(int playerID, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }
    // The call to every player but except (and those whose send groups lack the group); the players examined.
    int SendToOthers(const std::string& name, const BitStream& payload, const NetAddress& except,
                     const uint64_t* timestamp, int group);
    // View ID batches a player may hold (more when the minimum view IDs need more from the start).
    static constexpr int kMaxViewIDBatchesPerPlayer = 64;
    // Limits of the RPC buffer: calls per sending player and bytes in all.
    static constexpr int kMaxBufferedCallsPerPlayer = 1024;
    static constexpr size_t kMaxBufferedBytes = 4u << 20;

    // State synchronisation (NetworkStateSync.cpp).
    // Sends the state of every synchronised view once per 1 / send rate seconds while players are connected.
    void SynchronizeViews();
    void SendState(NetworkView& view, const NetAddress& address, bool broadcast);
    // Writes a state message for the view into stream; whether the packed state changed.
    bool PackState(NetworkView& view, BitStream& stream, std::vector<uint8_t>* nextBaseline,
                   const std::vector<uint8_t>* baseline, uint8_t messageId);
    // Handles 127 and 128 already loaded into the manager's stream.
    void ReceiveStateMessage(const NetAddress& sender);

    // Network instantiation and view ID batches (NetworkInstantiate.cpp): the four internal calls.
    static const char* const kInstantiateCall;
    static const char* const kDestroyCall;
    static const char* const kRequestViewIDBatchCall;
    static const char* const kReceiveViewIDBatchCall;
    // Makes the object a payload names, gives its views the payload's identifiers and tells its scripts; null
    // when it cannot (reported).
    GameObject* InstantiateFromMessage(BitStream& payload, const NetAddress& sender, double timestamp);
    // The prefabs instantiable over the network, by asset GUID.
    void SetAssetToPrefab(const AssetGUID& guid, GameObject* prefab);

    // NAT punch-through and the facilitator (NetworkNAT.cpp). The facilitator is a service outside the player; by
    // default one is looked for on this machine.
    static constexpr int kDefaultFacilitatorPort = 50005;
    static const char* const kDefaultFacilitatorHost;
    // Attaches or detaches the punch-through client; a server using NAT registers with the facilitator.
    void SetUseNAT(bool useNAT);
    bool GetUseNAT() const { return m_UseNAT; }
    // resolve: look the default facilitator up when no address is set (reported when it does not resolve).
    NetAddress GetFacilitatorAddress(bool resolve);
    void SetFacilitatorAddress(const NetAddress& address) { m_FacilitatorAddress = address; }
    // The master server host updates no longer go to (its disconnection is not news).
    void SetHostUpdateAddress(const NetAddress& address) { m_HostUpdateAddress = address; }
    // Moves to another facilitator, reconnecting when connected to the current one.
    void ChangeFacilitator(const NetAddress& address);
    // A client connection to the server of that identity through the facilitator: 0, or -3 (reported).
    int ConnectThroughNAT(const NetGuid& target, const std::string& password);
    // A client connection to whichever address answers a ping first within 5 s: 0, or -3 (reported).
    int ConnectToFirstAnswering(const std::vector<std::string>& addresses, int port, const std::string& password);

    // Connection tests (NetworkNAT.cpp). The tester, too, is looked for on this machine by default.
    static constexpr int kDefaultTesterPort = 10737;
    static const char* const kDefaultTesterHost;
    void SetTesterAddress(const NetAddress& address) { m_TesterAddress = address; }
    // Starts a test of the mode (1 NAT, 2 public address) unless one runs; the tester status (-1 while running).
    int TestConnection(int mode);
    int GetTesterStatus() const { return m_TesterStatus; }

    // Queues a ping of the address (see PingTime); the frame update starts the ping thread on it. The caller
    // owns one reference to the record.
    PingTime* Ping(const std::string& address);

    // Sends an engine message with an int argument (or none) to every active game object.
    static void SendToAllActive(const MessageIdentifier& message, int value);
    static void SendToAllActive(const MessageIdentifier& message);

private:
    void ResetEndpointSettings();
    // Loads the message into m_Stream, past its id (and a timestamp before it); answers the id.
    uint8_t LoadMessage(const NetPacket& packet);
    void UnlinkAllViews();
    bool StartPeerAsClient();
    bool ResolveProxyAddress();
    void FailToConnect(int code, const std::string& message);

    // Reports a message that a sender may send as fast as its link carries (an unhandled id, a refusal, an
    // unknown remote call): once per sender and id every 10 seconds, telling how many went unreported.
    void ReportFromSender(const std::string& message, uint8_t id, const NetAddress& sender);

    // Message handlers (NetworkManagerMessages.cpp).
    bool HandleConnectionAccepted(const NetPacket& packet);
    bool HandleNewIncomingConnection(const NetPacket& packet);
    bool HandleDisconnection(const NetPacket& packet, uint8_t id);
    void HandleAttemptFailed(const NetPacket& packet);
    void HandleNoFreeConnections(const NetPacket& packet);
    void HandleInvalidPassword(const NetPacket& packet);
    bool HandleMasterServerMessage(const NetPacket& packet, uint8_t id);

    // The handshake and the relay proxy (NetworkHandshake.cpp).
    void SendClientInit(const NetPacket& packet);
    void RegisterClient(const NetPacket& packet, const NetAddress* relayedAddress);
    // Reads a proxied client's password from m_Stream; when it is not this server's, tells the client so.
    bool IsRelayedPasswordAccepted(const NetAddress& client);
    void ReceiveServerInit(const NetPacket& packet);
    bool IsExpectedServerInit(const NetPacket& packet) const;
    void HandleRelayedMessage(const NetPacket& packet);
    bool HandleProxyConnected(const NetPacket& packet);
    void HandleProxyAnswer(const NetPacket& packet);
    void HandleRelayRefusal(const NetPacket& packet);
    bool Send(const BitStream& stream, const NetAddress& address);

    // NAT punch-through, connection tests and pings.
    void StartNATPunchthrough(const NetPacket& packet);
    void HandleNATResult(const NetPacket& packet, uint8_t id);
    void HandlePong(const NetPacket& packet);
    bool ReconnectToFacilitator();
    bool IsFacilitator(const NetAddress& address) const;
    void UpdateNATAttempt(double now);
    void UpdatePings();
    void StopConnectionTestAndPings();
    static void* PingThreadEntry(void* record);

    // Remote procedure calls.
    void RegisterRemoteCalls();
    static void ReceiveRPCCall(NetRemoteCall& call);
    void ReceiveRPC(NetRemoteCall& call);
    void RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group, uint64_t timestamp,
                  const NetAddress& sender, const BitStream& payload);
    void RelayToPlayer(const std::string& name, const BitStream& payload, int playerID);
    bool SendCall(const std::string& name, const BitStream& payload, const NetworkPlayer& player,
                  const uint64_t* timestamp);
    void AddToBuffer(const std::string& name, int senderID, const NetworkViewID& viewID, int group,
                     const BitStream& payload);
    void SendRPCBuffer(const NetworkPlayer& player);
    void HandleRemoveRPCs(const NetPacket& packet);

    // State synchronisation.
    void SendStateTo(NetworkView& view, const std::vector<NetworkPlayer>& targets, uint8_t messageId);
    bool SendStateMessage(const BitStream& stream, const NetworkPlayer& player, NetReliability reliability);
    bool IsAcceptableStateSender(NetworkView& view, const NetAddress& sender);
    void UnpackState(NetworkView& view, BitStream& stream, double timestamp, int senderID, uint8_t messageId);

    // Network instantiation.
    static void ReceiveInstantiateCall(NetRemoteCall& call);
    static void ReceiveDestroyCall(NetRemoteCall& call);
    static void ReceiveBatchRequestCall(NetRemoteCall& call);
    static void ReceiveBatchCall(NetRemoteCall& call);
    void ReceiveInstantiate(NetRemoteCall& call);
    void ReceiveDestroy(NetRemoteCall& call);
    void ReceiveBatchRequest(NetRemoteCall& call);
    void ReceiveBatch(NetRemoteCall& call);
    bool IsAllowedToInstantiate(BitStream& payload, const NetAddress& sender);
    // The batches a new player gets.
    int GetInitialBatchCount() const;
    void AssignViewIDsInHierarchy(Transform& transform, const std::vector<NetworkViewID>& ids, size_t& next);
    void CallOnNetworkInstantiate(GameObject& gameObject, double timestamp, int senderID);

    // Serialized settings.
    int m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::map<AssetGUID, PPtr<GameObject>> m_AssetToPrefab;

    // Session.
    std::unique_ptr<NetPeer> m_Peer;
    bool m_MessageQueueRunning = true;
    double m_LastSendTime = -1.0;
    PeerType m_PeerType = kDisconnected;
    int m_PlayerID = -1;
    int m_MinimumViewIDs = NetworkViewIDAllocator::kDefaultMinimumAvailable;
    const NetPacket* m_Packet = nullptr; // the message being handled
    BitStream m_Stream;                  // reused for building and parsing messages
    int m_LevelPrefix = 0;
    NetAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<NetworkPlayer> m_Players;
    std::vector<BufferedRPC> m_RPCBuffer;
    size_t m_RPCBufferBytes = 0;
    ListHead m_SyncViews;
    ListHead m_NonSyncViews;
    ListHead m_AllViews;
    int m_PlayerCounter = 0;
    NetworkViewIDAllocator m_Allocator;
    uint32_t m_SendGroups = 0;
    bool m_Connecting = false;
    DynamicBitset m_UsedScopeIndices;
    int m_MaxConnections = 0;
    bool m_UseNAT = false;
    NatPunchthroughClient m_NATClient;
    NetAddress m_FacilitatorAddress = NetAddress::Zero();
    NetAddress m_PreviousFacilitatorAddress = NetAddress::Unassigned();
    NetAddress m_HostUpdateAddress = NetAddress::Unassigned();
    NetGuid m_NATTarget;
    bool m_NATAttemptPending = false;
    double m_NATAttemptStart = 0;
    std::unique_ptr<ConnectionTester> m_Tester;
    int m_TesterStatus = -1;
    NetAddress m_TesterAddress = NetAddress::Zero();
    Thread m_PingThread;
    std::vector<PingTime*> m_PingQueue;
    NetAddress m_ProxyAddress = NetAddress::Zero(); // zero: the default proxy host and port
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    int m_RelayPort = 0;
    std::map<int, AssetGUID> m_PrefabToAsset;
    // Reports by sender and message id.
    SenderReports m_SenderReports{1, kSenderReportSeconds};
    // Wrong passwords of proxied clients, by IPv4 address: as many in a window as the kit allows a direct one.
    SenderBudget<uint32_t> m_RelayedPasswordFailures{NetPeer::kMaxPasswordFailures,
                                                     NetPeer::kPasswordFailureWindowSeconds};
};
