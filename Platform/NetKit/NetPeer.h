#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/NetKit/NetRemoteCalls.h"
#include "Platform/NetKit/NetTypes.h"

class BitStream;
class NetPeer;

// A protocol riding on a peer (NAT punch-through, the database client): it sees every received message before
// the owner does and may keep it, and it is updated on every Receive. Not owned by the peer.
class NetPeerPlugin
{
public:
    virtual ~NetPeerPlugin() = default;
    virtual void OnAttach(NetPeer&) {}
    virtual void OnDetach(NetPeer&) {}
    virtual void Update(NetPeer&) {}
    // True keeps the message from the owner.
    virtual bool OnReceive(NetPeer& peer, NetPacket& packet) = 0;
};

enum class NetConnectionState
{
    NotConnected,
    Connecting, // the transport is being set up, or the remote side has not accepted us yet
    Connected,
    Disconnecting,
};

// One endpoint of the network kit over ENet (IPv4 UDP): outgoing and incoming connections, 32 ordered channels,
// reliable and unreliable sequenced messages with fragmentation, round-trip times, timestamps translated into
// this peer's clock, unconnected pings and named remote calls. A started peer runs one service thread;
// every other call belongs to the thread that owns the peer (the main thread in the engine).
//
// Connections: a client's first message carries its password; the server answers with acceptance (the client
// then receives 14, the server 17) or a refusal code the client receives as a message (18 full, 22 banned,
// 23 wrong password), dropping the refused link at once so that it holds none of the server's slots. A link that
// never comes up gives 15; a closed one 19, a lost one 20. Closing a connection locally produces no message for
// this peer. Wrong passwords are bounded per address (kMaxPasswordFailures).
//
// Bounds: at most 4 MB of messages wait to be sent to one connected system (a send beyond fails) and 16 MB of
// received messages wait for the owner, each counted with what holds it; each connected system has an equal share
// of them (64 KB at least), and the messages it sends beyond are dropped unacknowledged, so that its transport
// sends them again later, while the socket is still read for the others; a system that leaves more than 16384
// messages waiting for one lost before them is disconnected (20); connection requests still in their handshake hold
// their own slots (16, 4 per address, 3 s each), a new one taking the place of the oldest.
class NetPeer
{
public:
    static constexpr int kChannelCount = 32;
    // Carried by the transport's connect request: requests without it are dropped unanswered.
    static constexpr uint32_t kConnectMagic = 0x4F584E31;
    // Wrong passwords an address may give in a window; beyond, its connections are refused as banned (22) until
    // the window ends, whatever password they give.
    static constexpr int kMaxPasswordFailures = 8;
    static constexpr double kPasswordFailureWindowSeconds = 10.0;

    NetPeer();
    ~NetPeer();
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    // Opens the socket (port 0: any free port) on bindHost (empty: every interface) and starts the service
    // thread, which sleeps at most threadSleepMs between rounds. maxConnections counts incoming and outgoing
    // links. False when already started or the socket cannot be opened.
    bool Startup(int maxConnections, int threadSleepMs, uint16_t port, const std::string& bindHost = "");
    // Tells every connected system (waiting up to blockMs for them to acknowledge), then closes everything.
    // Messages not yet received are dropped.
    void Shutdown(int blockMs, uint8_t channel = 0, NetPriority priority = NetPriority::Low);
    bool IsActive() const;

    // Incoming links accepted at once (0 after Startup: a pure client refuses everyone with 18).
    void SetMaximumIncomingConnections(int count);
    // Incoming links from one IPv4 address (any port) accepted at once, beyond refused with 18; 0: no limit.
    void SetMaximumIncomingConnectionsPerAddress(int count);
    int GetMaximumIncomingConnections() const;
    int GetMaximumNumberOfPeers() const;
    // Connected systems, both directions.
    int NumberOfConnections() const;
    // The password incoming connections must give; empty accepts any.
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    // Connections from this IPv4 address (dotted text) are refused with 22.
    void AddToBanList(const std::string& address);

    // Starts a connection; the outcome arrives as a message (14, 15 or a refusal). The link gives up after
    // attempts x intervalMs without an answer. False when not started, the host does not resolve, a link to it
    // exists already, or no connection slot is free.
    bool Connect(const std::string& host, uint16_t port, const std::string& password, int attempts = 12,
                 int intervalMs = 500);
    // notify: the remote system receives 19; otherwise the link is dropped and it times out (20).
    void CloseConnection(const NetAddress& address, bool notify, uint8_t channel = 0,
                         NetPriority priority = NetPriority::Low);
    NetConnectionState GetConnectionState(const NetAddress& address) const;
    std::vector<NetAddress> GetConnectedAddresses() const;
    bool IsConnected(const NetAddress& address) const
    {
        return GetConnectionState(address) == NetConnectionState::Connected;
    }

    // To one connected system, or with broadcast to every connected system except address (the unassigned
    // address excludes nobody). Channels are 0..31; priority is advisory. False when nothing could be sent
    // (also when 4 MB or more wait for the system already).
    bool Send(const BitStream& stream, NetPriority priority, NetReliability reliability, uint8_t channel,
              const NetAddress& address, bool broadcast);
    bool Send(const uint8_t* data, size_t length, NetPriority priority, NetReliability reliability, uint8_t channel,
              const NetAddress& address, bool broadcast);
    // The next message, or null. The connected systems' messages come in turn, one of each system that has any,
    // each system's in the order they came. Plug-ins see each message first and may keep it. A message starting with
    // the timestamp id 27 arrives with its time translated into this peer's clock. Of the messages that arrive outside
    // a connection (marked isUnconnected) the owner receives only pongs: the rest is for plug-ins, and what they leave
    // is dropped. At most a few hundred of them wait at a time; those beyond are dropped. A connected system's message
    // whose id is a notification's (IsKitNotificationId) is dropped too, unless a plug-in marks it as one it vouches
    // for.
    std::unique_ptr<NetPacket> Receive();
    // Messages waiting for Receive, of both kinds.
    size_t GetQueuedMessageCount() const;

    // An unconnected ping; any started peer at the address answers and the answer arrives here as 28 (a
    // 64-bit send time follows the id). False when not started or the host does not resolve.
    bool Ping(const std::string& host, uint16_t port);

    // A datagram outside any connection to any started peer of the kit, whose plug-ins receive the bytes as an
    // unconnected message from this peer's address (their first byte is the message id; one starting with the
    // pong id 28 is dropped). False when not started.
    bool SendRawDatagram(const uint8_t* data, size_t length, const NetAddress& address);
    // Queues a notification (plug-ins report their results so).
    void PushPacket(std::unique_ptr<NetPacket> packet);

    // Attached plug-ins see received messages in attachment order; attaching twice has no effect.
    void AttachPlugin(NetPeerPlugin* plugin);
    void DetachPlugin(NetPeerPlugin* plugin);

    // Remote calls: registration and dispatch (see NetRemoteCalls), sending through this peer.
    NetRemoteCalls& GetRemoteCalls() { return m_RemoteCalls; }
    // With relayDestination the call goes to address (a relay) wrapped for the destination (relay id 134).
    bool RemoteCall(const std::string& name, const BitStream& arguments, NetPriority priority,
                    NetReliability reliability, uint8_t channel, const NetAddress& address, bool broadcast,
                    const uint64_t* timestamp, const NetAddress* relayDestination = nullptr);
    // Runs the handler of the call in a received message; an error text when the message is malformed or names
    // no registered call, empty on success.
    std::string HandleRemoteCallPacket(const uint8_t* data, size_t length, const NetAddress& sender);

    // This peer's address as others on this machine reach it (127.0.0.1 when bound to every interface).
    NetAddress GetOwnAddress() const;
    uint16_t GetListeningPort() const;
    NetGuid GetGuid() const;
    // The identity a connected system announced; the unassigned identity when not connected.
    NetGuid GetGuidFromAddress(const NetAddress& address) const;
    // Bytes of messages queued for the system and not yet delivered (see Send); 0 when not connected.
    size_t GetWaitingBytes(const NetAddress& address) const;
    // Mean round-trip time in ms; -1 when not connected.
    int GetAveragePing(const NetAddress& address) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    NetRemoteCalls m_RemoteCalls;
    std::vector<NetPeerPlugin*> m_Plugins;
};
