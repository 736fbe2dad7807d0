#include "Platform/NetKit/NetPeer.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/DatagramMessages.h"
#include "Platform/NetKit/SenderBudget.h"

namespace
{
// Disconnect data of an orderly close; a timed-out link carries 0. A refused connection is dropped with this in
// its disconnection, the refusal's code in the low byte.
constexpr enet_uint32 kGracefulMagic = 0x4F584E44;
constexpr enet_uint32 kRefusalMagic = 0x4F585200;
// The kit's own handshake travels on a channel after the application's 32.
constexpr uint8_t kControlChannel = NetPeer::kChannelCount;
// Transport slots beyond the connection limit, so that surplus clients still hear their refusal.
constexpr int kSpareSlots = 4;
// Incoming connections still in their handshake (the transport's, then the kit's hello) hold slots of their own,
// this many at most and this many per address, so that requests never completed cannot take the slots of
// connections that complete. A request that would pass a limit takes the place of the oldest request of the
// address holding the most (its own address's oldest when that one is at its limit): whatever others send, a
// client that completes its handshake within the time the next requests take to arrive gets in. A handshake that
// has not finished by the time-out is dropped.
constexpr int kMaxPendingIncoming = 16;
constexpr int kMaxPendingPerAddress = 4;
constexpr uint64_t kPendingTimeoutMs = 3000;
// Bytes of messages queued for one connected system and not yet delivered (sent, and acknowledged when reliable);
// a send beyond fails, so a system that does not take what it asks for cannot make this peer hold more. Received
// parts of messages of one system that the transport keeps until they are whole and in order are bounded alike.
constexpr size_t kMaxWaitingBytesPerLink = 4u << 20;
// Bytes of connected messages received and not yet taken by the owner. Each connected system has an equal share of
// them: the messages of its datagrams that would pass its share, or the whole bound, are dropped before the
// transport sees them (it sends the reliable ones again later), while the socket is still read for the
// acknowledgements and pings of every link and the messages of the others. So a flood cannot make the peer hold
// more than this however slow its owner is, nor keep the other systems' messages out or their links unserved.
constexpr size_t kMaxQueuedBytes = 16u << 20;
// A connected system's share is never less than this, well above what one datagram brings, so that each can send
// its messages however many systems there are (those of all of them together are still bounded).
constexpr size_t kMinLinkShare = 64u << 10;
// Messages the transport keeps for one system until those before them arrive: once a reliable message is lost,
// every later one of its channel waits until it is sent again. The transport bounds only their bytes, while each
// costs it about 200 bytes more (an empty one counts nothing at all), so their number is bounded too: a system
// found with more of them waiting is disconnected as lost. They are counted every few datagrams of the system,
// so that counting costs less than the datagrams themselves; a datagram brings at most a few hundred messages.
constexpr size_t kMaxOutOfOrderMessagesPerLink = 16384;
constexpr int kDatagramsBetweenCounts = 8;
// Transport events handled in one round under the lock, so that the owner's calls get their turn while a flood
// keeps the socket busy.
constexpr int kMaxEventsPerRound = 64;
// Messages Receive takes from the queues at once, at most this many and, past the first, within this cost
// (QueuedCost): one lock for each would keep the owner waiting for the service thread's rounds during a flood.
constexpr size_t kMaxTakenMessages = 256;
constexpr size_t kMaxTakenBytes = 256u << 10;
constexpr size_t kMaximumPacketSize = 1u << 20;
// Unconnected datagrams of the kit start with this; the transport never sends these bytes first.
const uint8_t kOfflineMagic[8] = {0x00, 0xFE, 'O', 'X', 'N', 'E', 'T', 0x01};
constexpr size_t kOfflineHeader = sizeof(kOfflineMagic) + 1;
// Unconnected messages waiting for Receive; anyone can send them, so those beyond are dropped.
constexpr size_t kMaxQueuedUnconnected = 256;

enum ControlMessage : uint8_t
{
    kControlHello = 1,  // client: guid, clock, password
    kControlAccept = 2, // server: guid, clock, the client's clock echoed
    kControlRefuse = 3, // server: refusal code
};

enum OfflineMessage : uint8_t
{
    kOfflinePing = 1, // 64-bit time of the sender
    kOfflinePong = 2, // the ping's time echoed
    kOfflineData = 3, // bytes for the receiving peer's owner
};

void InitializeTransportOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

NetAddress FromTransport(const ENetAddress& address)
{
    return NetAddress{address.host, address.port};
}

ENetAddress ToTransport(const NetAddress& address)
{
    ENetAddress result;
    result.host = address.binaryAddress;
    result.port = address.port;
    return result;
}

bool Resolve(const std::string& host, uint16_t port, ENetAddress& address)
{
    address.port = port;
    return !host.empty() && enet_address_set_host(&address, host.c_str()) == 0;
}

enet_uint32 PacketFlags(NetReliability reliability)
{
    switch (reliability)
    {
    case NetReliability::Unreliable:
        return ENET_PACKET_FLAG_UNSEQUENCED;
    case NetReliability::UnreliableSequenced:
        return 0;
    default:
        return ENET_PACKET_FLAG_RELIABLE;
    }
}

size_t QueuedCost(const NetPacket& packet)
{
    return packet.data.size() + kQueuedMessageOverhead;
}

// The messages the transport keeps for the peer until they are in order, counted up to limit + 1.
size_t CountOutOfOrderMessages(const ENetPeer& peer, size_t limit)
{
    size_t count = 0;
    for (size_t i = 0; i < peer.channelCount && count <= limit; ++i)
        for (const ENetList* list :
             {&peer.channels[i].incomingReliableCommands, &peer.channels[i].incomingUnreliableCommands})
            for (const ENetListNode* node = list->sentinel.next; node != &list->sentinel && count <= limit;
                 node = node->next)
                ++count;
    return count;
}

bool IsRefusalCode(uint8_t code)
{
    return code == kNetIdNoFreeIncomingConnections || code == kNetIdPublicKeyMismatch ||
           code == kNetIdConnectionBanned || code == kNetIdInvalidPassword;
}
} // namespace

struct NetPeer::Impl
{
    // The received messages of one remote system (address and port; its links one after the other) and the kit's
    // messages about its links, in the order they came; the owner takes the messages of the systems in turn.
    struct MessageQueue
    {
        std::deque<std::unique_ptr<NetPacket>> packets;
        NetAddress address;     // of the system (its key in linkQueues)
        size_t queuedBytes = 0; // what its connected messages cost (QueuedCost)
        // What the messages of its datagrams taken since the transport last handed every message over will cost.
        size_t arrivingBytes = 0;
        int links = 0;        // connections whose messages it takes
        bool isReady = false; // holds messages, and waits in readyQueues for its turn
    };

    struct Connection
    {
        ENetPeer* peer = nullptr;
        MessageQueue* queue = nullptr;
        NetAddress address;
        NetGuid guid;
        NetConnectionState state = NetConnectionState::Connecting;
        bool outgoing = false;
        bool silent = false;     // closed here or refused: its end produces no message
        int64_t clockOffset = 0; // the remote clock minus ours
        std::string password;    // outgoing: what the hello carries
        ChannelCuts cuts;        // its channels cut for its share (FitMessages)
    };

    // Messages taken from the queues for the owner and not yet handed out; the owner's thread alone uses it.
    std::deque<std::unique_ptr<NetPacket>> taken;

    // Everything below is guarded by mutex: the service thread and the owner's calls share it.
    std::mutex mutex;
    ENetHost* host = nullptr;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int threadSleepMs = 1;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<Connection*> slotConnections; // by transport slot (index)
    // Messages for the owner: those of connected systems by address, the others (unconnected ones, plug-ins'
    // notifications) in kitMessages. Queues with messages wait in readyQueues for their turn, each once.
    std::map<NetAddress, MessageQueue> linkQueues;
    MessageQueue kitMessages;
    std::deque<MessageQueue*> readyQueues;
    size_t queuedCount = 0;       // messages in all queues
    size_t queuedUnconnected = 0; // how many of them arrived outside a connection
    size_t queuedBytes = 0;       // what the connected messages cost (QueuedCost)
    size_t arrivingBytes = 0;     // the queues' arrivingBytes together
    size_t linkShare = 0;         // of queuedBytes, for each connected system; 0: to count again (each round)
    int maxConnections = 0;
    int maxIncoming = 0;
    int maxIncomingPerAddress = 0; // 0: no limit
    std::string password;
    SenderBudget<uint32_t> passwordFailures{NetPeer::kMaxPasswordFailures, NetPeer::kPasswordFailureWindowSeconds};
    std::vector<uint32_t> banned;
    NetGuid guid;
    NetAddress ownAddress;
    // When the incoming handshake in each transport slot (by index) began, and the request it belongs to.
    struct PendingSlot
    {
        uint32_t connectID = 0;
        uint64_t since = 0;
    };
    std::vector<PendingSlot> pendingSlots;
    // Bytes queued for sending per transport slot (by index), counted down as the transport frees the messages.
    std::vector<size_t> waitingBytes;
    // Per transport slot (by index): the system's datagrams since its out-of-order messages were last counted, and
    // whether that count passed the bound (its datagrams are dropped until the link is, after the round).
    struct OutOfOrderCheck
    {
        int datagrams = 0;
        bool isOverfull = false;
    };
    std::vector<OutOfOrderCheck> outOfOrderChecks;

    // The impl whose host this thread is servicing, for the transport's intercept callback.
    static thread_local Impl* servicing;

    Connection* Find(const NetAddress& address);
    Connection* Find(const ENetPeer* peer);
    Connection& Add(ENetPeer* peer, bool outgoing);
    void Remove(Connection* connection);
    void Push(uint8_t id, const Connection& connection);
    void Enqueue(MessageQueue& queue, std::unique_ptr<NetPacket> packet);
    // The next message in turn (null when none), with the counts of what waits updated.
    std::unique_ptr<NetPacket> TakeNext();
    // Moves the next messages in turn into taken (see kMaxTakenMessages).
    void TakeBatch();
    void ClearQueues();

    void ServiceLoop();
    int ServiceOnce(ENetEvent& event, enet_uint32 timeoutMs);
    void HandleEvent(ENetEvent& event);
    void HandleConnect(ENetEvent& event);
    void HandleDisconnect(ENetEvent& event);
    // Tells the owner that the link ended, unless it is silent, and forgets it. disconnectData: what the
    // transport's disconnection carried (0 for a link that timed out or was dropped here).
    void EndConnection(Connection& connection, enet_uint32 disconnectData);
    // The transport's peer of the connected system that sent a datagram (its header names our slot for it); null
    // for datagrams of others.
    ENetPeer* FindSender(const NetAddress& from, const uint8_t* data, size_t length);
    // A datagram of a connected system whose out-of-order messages passed the bound is dropped (see
    // kMaxOutOfOrderMessagesPerLink); the links of those systems are dropped after the round.
    bool IsFromOverfullLink(const ENetPeer& sender);
    void DropOverfullLinks();
    // A datagram of a connected system keeps only the messages that fit in what is left of the system's share and
    // of the whole bound (see kMaxQueuedBytes and FitMessages); true when nothing is left of it for the transport.
    bool IsCutToNothing(const ENetPeer& sender, uint8_t* data, size_t& length);
    void UpdateLinkShare();
    void HandleControl(Connection& connection, const uint8_t* data, size_t length);
    void OnHello(Connection& connection, BitStream& message);
    void OnAccept(Connection& connection, BitStream& message);
    void OnRefuse(Connection& connection, BitStream& message);
    // Tells the client the refusal's code and drops the link at once (connection is gone afterwards).
    void Refuse(Connection& connection, uint8_t code);
    void SendControl(Connection& connection, const BitStream& message);
    void Deliver(Connection& connection, const ENetPacket& packet);
    bool IsPendingIncoming(const ENetPeer& peer);
    // A transport connection request that is no peer of the kit's is dropped before the transport answers it;
    // one beyond the pending limits first makes room (see kMaxPendingIncoming).
    bool IsConnectRequestRefused(const NetAddress& from, const uint8_t* data, size_t length);
    void MakeRoomForRequest(const NetAddress& from);
    void DropPending(ENetPeer& peer);
    void ExpirePendingConnections();
    bool QueueSend(Connection& connection, const uint8_t* data, size_t length, NetReliability reliability,
                   uint8_t channel);
    int CountConnected(bool outgoing) const;
    bool HandleOffline(const NetAddress& from, const uint8_t* data, size_t length);
    bool SendOffline(const ENetAddress& to, uint8_t type, const uint8_t* body, size_t length);
    void SendHello(Connection& connection);

    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);
};

thread_local NetPeer::Impl* NetPeer::Impl::servicing = nullptr;

NetPeer::Impl::Connection* NetPeer::Impl::Find(const NetAddress& address)
{
    for (auto& connection : connections)
        if (connection->address == address)
            return connection.get();
    return nullptr;
}

NetPeer::Impl::Connection* NetPeer::Impl::Find(const ENetPeer* peer)
{
    if (!peer)
        return nullptr;
    size_t slot = static_cast<size_t>(peer - host->peers);
    return slot < slotConnections.size() ? slotConnections[slot] : nullptr;
}

NetPeer::Impl::Connection& NetPeer::Impl::Add(ENetPeer* peer, bool outgoing)
{
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->address = FromTransport(peer->address);
    connection->outgoing = outgoing;
    MessageQueue& queue = linkQueues[connection->address];
    queue.address = connection->address;
    ++queue.links;
    connection->queue = &queue;
    slotConnections[static_cast<size_t>(peer - host->peers)] = connection.get();
    connections.push_back(std::move(connection));
    return *connections.back();
}

void NetPeer::Impl::Remove(Connection* connection)
{
    auto found =
        std::find_if(connections.begin(), connections.end(),
                     [connection](const std::unique_ptr<Connection>& entry) { return entry.get() == connection; });
    if (found == connections.end())
        return;
    MessageQueue& queue = *(*found)->queue;
    slotConnections[static_cast<size_t>((*found)->peer - host->peers)] = nullptr;
    connections.erase(found);
    // The messages it left still wait for the owner; the queue goes with the last of them.
    if (--queue.links == 0 && !queue.isReady)
        linkQueues.erase(queue.address);
}

void NetPeer::Impl::Push(uint8_t id, const Connection& connection)
{
    auto packet = std::make_unique<NetPacket>();
    packet->data.push_back(id);
    packet->systemAddress = connection.address;
    packet->guid = connection.guid;
    packet->isNotification = true;
    Enqueue(*connection.queue, std::move(packet));
}

void NetPeer::Impl::Enqueue(MessageQueue& queue, std::unique_ptr<NetPacket> packet)
{
    queue.packets.push_back(std::move(packet));
    ++queuedCount;
    if (!queue.isReady)
    {
        queue.isReady = true;
        readyQueues.push_back(&queue);
    }
}

std::unique_ptr<NetPacket> NetPeer::Impl::TakeNext()
{
    if (readyQueues.empty())
        return nullptr;
    MessageQueue& queue = *readyQueues.front();
    readyQueues.pop_front();
    std::unique_ptr<NetPacket> packet = std::move(queue.packets.front());
    queue.packets.pop_front();
    --queuedCount;
    if (packet->isUnconnected)
        --queuedUnconnected;
    else if (!packet->isNotification)
    {
        queuedBytes -= QueuedCost(*packet);
        queue.queuedBytes -= QueuedCost(*packet);
    }
    if (!queue.packets.empty())
        readyQueues.push_back(&queue);
    else
    {
        queue.isReady = false;
        if (queue.links == 0 && &queue != &kitMessages)
            linkQueues.erase(queue.address);
    }
    return packet;
}

void NetPeer::Impl::TakeBatch()
{
    size_t bytes = 0;
    while (taken.size() < kMaxTakenMessages && bytes < kMaxTakenBytes)
    {
        std::unique_ptr<NetPacket> packet = TakeNext();
        if (!packet)
            return;
        bytes += QueuedCost(*packet);
        taken.push_back(std::move(packet));
    }
}

void NetPeer::Impl::ClearQueues()
{
    readyQueues.clear();
    linkQueues.clear();
    kitMessages = MessageQueue();
    queuedCount = 0;
    queuedUnconnected = 0;
    queuedBytes = 0;
    arrivingBytes = 0;
}

int NetPeer::Impl::CountConnected(bool outgoing) const
{
    int count = 0;
    for (const auto& connection : connections)
        count += connection->state == NetConnectionState::Connected && connection->outgoing == outgoing;
    return count;
}

void NetPeer::Impl::ServiceLoop()
{
    while (!stopping.load())
    {
        bool isBusy = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            linkShare = 0;
            ENetEvent event;
            int handled = 0;
            while (handled < kMaxEventsPerRound && ServiceOnce(event, 0) > 0)
            {
                HandleEvent(event);
                ++handled;
            }
            isBusy = handled == kMaxEventsPerRound;
            ExpirePendingConnections();
            DropOverfullLinks();
            enet_host_flush(host);
        }
        if (isBusy)
        {
            std::this_thread::yield();
            continue;
        }
        // Wait outside the lock, so that sends from the owner's thread go out at once.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(host->socket, &condition, static_cast<enet_uint32>(threadSleepMs));
    }
}

int NetPeer::Impl::ServiceOnce(ENetEvent& event, enet_uint32 timeoutMs)
{
    // The transport reads datagrams only once it has handed over every message it could (then counted in
    // queuedBytes): what arrives from now on is counted afresh.
    if (arrivingBytes > 0 && enet_list_empty(&host->dispatchQueue))
    {
        for (auto& entry : linkQueues)
            entry.second.arrivingBytes = 0;
        arrivingBytes = 0;
    }
    servicing = this;
    int result = enet_host_service(host, &event, timeoutMs);
    servicing = nullptr;
    return result;
}

void NetPeer::Impl::HandleEvent(ENetEvent& event)
{
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(event);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        if (Connection* connection = Find(event.peer))
        {
            if (event.channelID == kControlChannel)
                HandleControl(*connection, event.packet->data, event.packet->dataLength);
            else if (connection->state == NetConnectionState::Connected)
                Deliver(*connection, *event.packet);
        }
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(event);
        break;
    default:
        break;
    }
}

void NetPeer::Impl::HandleConnect(ENetEvent& event)
{
    if (Connection* outgoing = Find(event.peer))
    {
        SendHello(*outgoing);
        return;
    }
    if (event.data != NetPeer::kConnectMagic)
    {
        enet_peer_reset(event.peer);
        return;
    }
    Add(event.peer, false);
}

void NetPeer::Impl::HandleDisconnect(ENetEvent& event)
{
    if (Connection* connection = Find(event.peer))
        EndConnection(*connection, event.data);
}

void NetPeer::Impl::EndConnection(Connection& connection, enet_uint32 disconnectData)
{
    uint8_t refusal = static_cast<uint8_t>(disconnectData & 0xFF);
    bool isRefused = (disconnectData & ~0xFFu) == kRefusalMagic && IsRefusalCode(refusal);
    if (!connection.silent)
    {
        if (connection.state == NetConnectionState::Connected)
            Push(disconnectData == kGracefulMagic ? kNetIdDisconnection : kNetIdConnectionLost, connection);
        else if (connection.outgoing)
            Push(isRefused ? refusal : static_cast<uint8_t>(kNetIdConnectionAttemptFailed), connection);
    }
    Remove(&connection);
}

ENetPeer* NetPeer::Impl::FindSender(const NetAddress& from, const uint8_t* data, size_t length)
{
    // The transport's datagrams start with the receiving peer's number.
    if (length < 2)
        return nullptr;
    size_t slot = static_cast<size_t>((data[0] << 8 | data[1]) & ENET_PROTOCOL_MAXIMUM_PEER_ID);
    if (slot >= host->peerCount)
        return nullptr;
    ENetPeer& peer = host->peers[slot];
    // Only these states take messages.
    if ((peer.state != ENET_PEER_STATE_CONNECTED && peer.state != ENET_PEER_STATE_DISCONNECT_LATER) ||
        FromTransport(peer.address) != from)
        return nullptr;
    return &peer;
}

bool NetPeer::Impl::IsFromOverfullLink(const ENetPeer& sender)
{
    OutOfOrderCheck& check = outOfOrderChecks[static_cast<size_t>(&sender - host->peers)];
    if (!check.isOverfull && ++check.datagrams >= kDatagramsBetweenCounts)
    {
        check.datagrams = 0;
        check.isOverfull =
            CountOutOfOrderMessages(sender, kMaxOutOfOrderMessagesPerLink) > kMaxOutOfOrderMessagesPerLink;
    }
    return check.isOverfull;
}

bool NetPeer::Impl::IsCutToNothing(const ENetPeer& sender, uint8_t* data, size_t& length)
{
    // A link still in its handshake has no messages for the owner: its hello always passes.
    Connection* connection = Find(&sender);
    if (!connection || connection->state != NetConnectionState::Connected)
        return false;
    if (linkShare == 0)
        UpdateLinkShare();
    MessageQueue& queue = *connection->queue;
    size_t linkHeld = std::min(linkShare, queue.queuedBytes + queue.arrivingBytes);
    size_t allHeld = std::min(kMaxQueuedBytes, queuedBytes + arrivingBytes);
    size_t budget = std::min(linkShare - linkHeld, kMaxQueuedBytes - allHeld);
    size_t before = budget;
    bool isLeft = FitMessages(sender, data, length, budget, connection->cuts);
    queue.arrivingBytes += before - budget;
    arrivingBytes += before - budget;
    return !isLeft;
}

void NetPeer::Impl::UpdateLinkShare()
{
    size_t connected = static_cast<size_t>(CountConnected(true) + CountConnected(false));
    linkShare = std::max(kMaxQueuedBytes / std::max<size_t>(1, connected), kMinLinkShare);
}

void NetPeer::Impl::DropOverfullLinks()
{
    for (size_t i = 0; i < host->peerCount; ++i)
    {
        if (!outOfOrderChecks[i].isOverfull)
            continue;
        outOfOrderChecks[i] = OutOfOrderCheck();
        ENetPeer& peer = host->peers[i];
        if (peer.state != ENET_PEER_STATE_CONNECTED && peer.state != ENET_PEER_STATE_DISCONNECT_LATER)
            continue;
        Connection* connection = Find(&peer);
        enet_peer_disconnect_now(&peer, 0);
        if (connection)
            EndConnection(*connection, 0);
        pendingSlots[i] = PendingSlot();
    }
}

void NetPeer::Impl::SendControl(Connection& connection, const BitStream& message)
{
    ENetPacket* packet =
        enet_packet_create(message.GetData(), message.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(connection.peer, kControlChannel, packet) < 0)
        enet_packet_destroy(packet);
}

void NetPeer::Impl::SendHello(Connection& connection)
{
    BitStream hello;
    hello.Write(static_cast<uint8_t>(kControlHello));
    hello.Write(guid.value);
    hello.Write(GetNetTime());
    hello.Write(static_cast<uint16_t>(connection.password.size()));
    hello.WriteBytes(connection.password.data(), connection.password.size());
    SendControl(connection, hello);
}

void NetPeer::Impl::HandleControl(Connection& connection, const uint8_t* data, size_t length)
{
    BitStream message(data, length);
    uint8_t type = 0;
    if (!message.Read(type) || connection.state != NetConnectionState::Connecting)
        return;
    if (type == kControlHello && !connection.outgoing)
        OnHello(connection, message);
    else if (type == kControlAccept && connection.outgoing)
        OnAccept(connection, message);
    else if (type == kControlRefuse && connection.outgoing)
        OnRefuse(connection, message);
}

void NetPeer::Impl::OnHello(Connection& connection, BitStream& message)
{
    uint64_t remoteGuid = 0, remoteClock = 0;
    uint16_t passwordLength = 0;
    std::string offered;
    bool ok = message.Read(remoteGuid) && message.Read(remoteClock) && message.Read(passwordLength) &&
              passwordLength <= kNetMaxPasswordLength;
    if (ok)
    {
        offered.resize(passwordLength);
        ok = message.ReadBytes(offered.data(), passwordLength);
    }
    if (!ok)
    {
        enet_peer_reset(connection.peer);
        Remove(&connection);
        return;
    }
    uint32_t from = connection.address.binaryAddress;
    double seconds = static_cast<double>(GetNetTime()) / 1000.0;
    if (std::find(banned.begin(), banned.end(), from) != banned.end() || passwordFailures.IsExhausted(from, seconds))
        return Refuse(connection, kNetIdConnectionBanned);
    if (CountConnected(false) >= maxIncoming)
        return Refuse(connection, kNetIdNoFreeIncomingConnections);
    if (maxIncomingPerAddress > 0 && std::count_if(connections.begin(), connections.end(),
                                                   [from](const std::unique_ptr<Connection>& other)
                                                   {
                                                       return !other->outgoing &&
                                                              other->state == NetConnectionState::Connected &&
                                                              other->address.binaryAddress == from;
                                                   }) >= maxIncomingPerAddress)
        return Refuse(connection, kNetIdNoFreeIncomingConnections);
    if (offered != password)
    {
        passwordFailures.Spend(from, seconds);
        return Refuse(connection, kNetIdInvalidPassword);
    }

    uint64_t now = GetNetTime();
    connection.guid.value = remoteGuid;
    connection.state = NetConnectionState::Connected;
    connection.clockOffset = static_cast<int64_t>(remoteClock + connection.peer->roundTripTime / 2 - now);
    BitStream accept;
    accept.Write(static_cast<uint8_t>(kControlAccept));
    accept.Write(guid.value);
    accept.Write(now);
    accept.Write(remoteClock);
    SendControl(connection, accept);
    Push(kNetIdNewIncomingConnection, connection);
}

void NetPeer::Impl::OnAccept(Connection& connection, BitStream& message)
{
    uint64_t remoteGuid = 0, remoteClock = 0, echoedClock = 0;
    if (!message.Read(remoteGuid) || !message.Read(remoteClock) || !message.Read(echoedClock))
        return;
    uint64_t now = GetNetTime();
    uint64_t halfRoundTrip = echoedClock <= now ? (now - echoedClock) / 2 : 0;
    connection.guid.value = remoteGuid;
    connection.state = NetConnectionState::Connected;
    connection.clockOffset = static_cast<int64_t>(remoteClock + halfRoundTrip - now);
    enet_peer_timeout(connection.peer, 0, 0, 0); // the transport's defaults once the link is up
    Push(kNetIdConnectionAccepted, connection);
}

void NetPeer::Impl::OnRefuse(Connection& connection, BitStream& message)
{
    uint8_t code = 0;
    message.Read(code);
    Push(IsRefusalCode(code) ? code : static_cast<uint8_t>(kNetIdConnectionAttemptFailed), connection);
    // The server dropped the link as it refused it: nothing is left to close in order.
    enet_peer_disconnect_now(connection.peer, kGracefulMagic);
    Remove(&connection);
}

void NetPeer::Impl::Refuse(Connection& connection, uint8_t code)
{
    // The refused link's slot is freed at once: waiting for the client to take its refusal would let clients that
    // are refused and ask again (or vanish) hold every free slot. The refusal goes out as a message first (the
    // form earlier builds read), then in the disconnection: a client whose transport takes both at once drops the
    // message undelivered.
    BitStream refusal;
    refusal.Write(static_cast<uint8_t>(kControlRefuse));
    refusal.Write(code);
    SendControl(connection, refusal);
    enet_host_flush(host);
    ENetPeer* peer = connection.peer;
    enet_peer_disconnect_now(peer, kRefusalMagic | code);
    Remove(&connection);
    pendingSlots[static_cast<size_t>(peer - host->peers)] = PendingSlot();
}

void NetPeer::Impl::Deliver(Connection& connection, const ENetPacket& received)
{
    if (received.dataLength == 0)
        return;
    auto packet = std::make_unique<NetPacket>();
    packet->data.assign(received.data, received.data + received.dataLength);
    packet->systemAddress = connection.address;
    packet->guid = connection.guid;
    if (packet->data.size() >= 9 && packet->data[0] == kNetIdTimestamp)
    {
        BitStream time(packet->data.data() + 1, 8);
        uint64_t remote = 0;
        time.Read(remote);
        uint64_t local = remote - static_cast<uint64_t>(connection.clockOffset);
        for (int i = 0; i < 8; ++i)
            packet->data[1 + static_cast<size_t>(i)] = static_cast<uint8_t>(local >> (56 - 8 * i));
    }
    queuedBytes += QueuedCost(*packet);
    connection.queue->queuedBytes += QueuedCost(*packet);
    Enqueue(*connection.queue, std::move(packet));
}

bool NetPeer::Impl::QueueSend(Connection& connection, const uint8_t* data, size_t length, NetReliability reliability,
                              uint8_t channel)
{
    size_t& waiting = waitingBytes[static_cast<size_t>(connection.peer - host->peers)];
    if (waiting + length > kMaxWaitingBytesPerLink)
        return false;
    ENetPacket* packet = enet_packet_create(data, length, PacketFlags(reliability));
    if (!packet)
        return false;
    if (enet_peer_send(connection.peer, channel, packet) < 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    // Counted down when the transport frees the message: sent, acknowledged, or dropped with its link.
    waiting += length;
    packet->userData = &waiting;
    packet->freeCallback = [](ENetPacket* freed) { *static_cast<size_t*>(freed->userData) -= freed->dataLength; };
    return true;
}

bool NetPeer::Impl::IsPendingIncoming(const ENetPeer& peer)
{
    if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING)
        return true;
    const Connection* connection = Find(&peer);
    return connection && !connection->outgoing && connection->state == NetConnectionState::Connecting;
}

bool NetPeer::Impl::IsConnectRequestRefused(const NetAddress& from, const uint8_t* data, size_t length)
{
    // The transport's datagrams start with the receiving peer's number; a request has none yet.
    if (length < 2)
        return false;
    uint16_t header = static_cast<uint16_t>(data[0] << 8 | data[1]);
    if ((header & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
        (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0)
        return false;
    size_t offset = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    ENetProtocolConnect connect;
    if (length < offset + sizeof(connect))
        return false;
    memcpy(&connect, data + offset, sizeof(connect));
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return false;
    if (ENET_NET_TO_HOST_32(connect.data) != NetPeer::kConnectMagic)
        return true;
    // A request sent again while its handshake runs: the transport knows it already.
    for (size_t i = 0; i < host->peerCount; ++i)
    {
        const ENetPeer& peer = host->peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.connectID == connect.connectID &&
            FromTransport(peer.address) == from)
            return false;
    }
    MakeRoomForRequest(from);
    return false;
}

void NetPeer::Impl::MakeRoomForRequest(const NetAddress& from)
{
    // The pending requests by address, each address's oldest first.
    std::map<uint32_t, std::vector<std::pair<uint64_t, ENetPeer*>>> pendingByAddress;
    int pending = 0;
    uint64_t now = GetNetTime();
    for (size_t i = 0; i < host->peerCount; ++i)
    {
        ENetPeer& peer = host->peers[i];
        if (!IsPendingIncoming(peer))
            continue;
        const PendingSlot& slot = pendingSlots[i];
        uint64_t since = slot.since != 0 && slot.connectID == peer.connectID ? slot.since : now;
        pendingByAddress[peer.address.host].emplace_back(since, &peer);
        ++pending;
    }
    for (auto& entry : pendingByAddress)
        std::sort(entry.second.begin(), entry.second.end());
    const std::vector<std::pair<uint64_t, ENetPeer*>>* victims = nullptr;
    auto own = pendingByAddress.find(from.binaryAddress);
    if (own != pendingByAddress.end() && static_cast<int>(own->second.size()) >= kMaxPendingPerAddress)
        victims = &own->second;
    else if (pending >= kMaxPendingIncoming)
        for (const auto& entry : pendingByAddress)
            if (!victims || entry.second.size() > victims->size() ||
                (entry.second.size() == victims->size() && entry.second.front() < victims->front()))
                victims = &entry.second;
    if (victims)
        DropPending(*victims->front().second);
}

void NetPeer::Impl::DropPending(ENetPeer& peer)
{
    enet_peer_reset(&peer);
    if (Connection* connection = Find(&peer))
        Remove(connection);
    pendingSlots[static_cast<size_t>(&peer - host->peers)] = PendingSlot();
}

void NetPeer::Impl::ExpirePendingConnections()
{
    uint64_t now = GetNetTime();
    for (size_t i = 0; i < host->peerCount; ++i)
    {
        ENetPeer* peer = &host->peers[i];
        if (!IsPendingIncoming(*peer))
            continue;
        PendingSlot& slot = pendingSlots[i];
        if (slot.since == 0 || slot.connectID != peer->connectID)
            slot = PendingSlot{peer->connectID, now};
        if (now - slot.since >= kPendingTimeoutMs)
            DropPending(*peer);
    }
}

bool NetPeer::Impl::SendOffline(const ENetAddress& to, uint8_t type, const uint8_t* body, size_t length)
{
    BitStream datagram;
    datagram.WriteBytes(kOfflineMagic, sizeof(kOfflineMagic));
    datagram.Write(type);
    datagram.WriteBytes(body, length);
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(datagram.GetData());
    buffer.dataLength = datagram.GetNumberOfBytesUsed();
    return enet_socket_send(host->socket, &to, &buffer, 1) > 0;
}

bool NetPeer::Impl::HandleOffline(const NetAddress& from, const uint8_t* data, size_t length)
{
    if (length < kOfflineHeader || memcmp(data, kOfflineMagic, sizeof(kOfflineMagic)) != 0)
        return false;
    const uint8_t* body = data + kOfflineHeader;
    size_t bodyLength = length - kOfflineHeader;
    uint8_t type = data[sizeof(kOfflineMagic)];
    if (type == kOfflinePing && bodyLength == 8)
        SendOffline(ToTransport(from), kOfflinePong, body, bodyLength);
    // Raw data never passes for a pong: pongs are the one unconnected message owners receive.
    bool isMessage =
        (type == kOfflinePong && bodyLength == 8) || (type == kOfflineData && bodyLength > 0 && body[0] != kNetIdPong);
    if (isMessage && queuedUnconnected < kMaxQueuedUnconnected)
    {
        auto packet = std::make_unique<NetPacket>();
        size_t idLength = type == kOfflinePong ? 1 : 0;
        packet->data.resize(idLength + bodyLength);
        if (idLength > 0)
            packet->data[0] = kNetIdPong;
        std::copy(body, body + bodyLength, packet->data.begin() + idLength);
        packet->systemAddress = from;
        packet->isUnconnected = true;
        packet->isNotification = type == kOfflinePong;
        Enqueue(kitMessages, std::move(packet));
        ++queuedUnconnected;
    }
    return true;
}

int ENET_CALLBACK NetPeer::Impl::Intercept(ENetHost* host, ENetEvent*)
{
    Impl* impl = servicing;
    if (!impl)
        return 0;
    NetAddress from = FromTransport(host->receivedAddress);
    if (impl->HandleOffline(from, host->receivedData, host->receivedDataLength) ||
        impl->IsConnectRequestRefused(from, host->receivedData, host->receivedDataLength))
        return 1;
    ENetPeer* sender = impl->FindSender(from, host->receivedData, host->receivedDataLength);
    bool isConsumed = sender && (impl->IsFromOverfullLink(*sender) ||
                                 impl->IsCutToNothing(*sender, host->receivedData, host->receivedDataLength));
    return isConsumed ? 1 : 0;
}

NetPeer::NetPeer() : m_Impl(std::make_unique<Impl>()) {}

NetPeer::~NetPeer()
{
    Shutdown(0);
    while (!m_Plugins.empty())
        DetachPlugin(m_Plugins.back());
}

bool NetPeer::Startup(int maxConnections, int threadSleepMs, uint16_t port, const std::string& bindHost)
{
    if (m_Impl->host || maxConnections < 1)
        return false;
    InitializeTransportOnce();
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindHost.empty() && !Resolve(bindHost, port, address))
        return false;
    size_t slots = static_cast<size_t>(maxConnections + kSpareSlots + kMaxPendingIncoming);
    ENetHost* host = enet_host_create(&address, slots, kChannelCount + 1, 0, 0);
    if (!host)
        return false;
    host->intercept = &Impl::Intercept;
    host->maximumPacketSize = kMaximumPacketSize;
    // What the transport keeps per connected system for messages not yet whole or not yet in order, which a system
    // can make it hold by sending their parts and never the rest.
    host->maximumWaitingData = kMaxWaitingBytesPerLink;
    ENetAddress bound;
    enet_socket_get_address(host->socket, &bound);

    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->host = host;
    m_Impl->pendingSlots.assign(slots, Impl::PendingSlot());
    m_Impl->slotConnections.assign(slots, nullptr);
    m_Impl->waitingBytes.assign(slots, 0);
    m_Impl->outOfOrderChecks.assign(slots, Impl::OutOfOrderCheck());
    m_Impl->ownAddress = NetAddress{address.host == ENET_HOST_ANY ? htonl(INADDR_LOOPBACK) : address.host, bound.port};
    m_Impl->maxConnections = maxConnections;
    m_Impl->maxIncoming = 0;
    m_Impl->threadSleepMs = std::max(1, threadSleepMs);
    std::random_device device;
    m_Impl->guid.value = (static_cast<uint64_t>(device()) << 32) ^ device();
    m_Impl->stopping = false;
    m_Impl->thread = std::thread(&Impl::ServiceLoop, m_Impl.get());
    return true;
}

void NetPeer::Shutdown(int blockMs, uint8_t, NetPriority)
{
    if (!m_Impl->host)
        return;
    m_Impl->stopping = true;
    m_Impl->thread.join();

    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl& impl = *m_Impl;
    for (auto& connection : impl.connections)
    {
        connection->silent = true;
        enet_peer_disconnect(connection->peer, kGracefulMagic);
    }
    enet_host_flush(impl.host);
    uint64_t deadline = GetNetTime() + static_cast<uint64_t>(std::max(0, blockMs));
    ENetEvent event;
    while (!impl.connections.empty() && GetNetTime() < deadline && impl.ServiceOnce(event, 5) >= 0)
    {
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            impl.Remove(impl.Find(event.peer));
    }
    for (auto& connection : impl.connections)
        enet_peer_reset(connection->peer);
    impl.connections.clear();
    impl.slotConnections.clear();
    impl.ClearQueues();
    impl.taken.clear();
    enet_host_destroy(impl.host);
    impl.host = nullptr;
    impl.waitingBytes.clear();
    impl.outOfOrderChecks.clear();
}

bool NetPeer::IsActive() const
{
    return m_Impl->host != nullptr;
}

void NetPeer::SetMaximumIncomingConnections(int count)
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->maxIncoming = std::max(0, count);
}

void NetPeer::SetMaximumIncomingConnectionsPerAddress(int count)
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->maxIncomingPerAddress = std::max(0, count);
}

int NetPeer::GetMaximumIncomingConnections() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->maxIncoming;
}

int NetPeer::GetMaximumNumberOfPeers() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->maxConnections;
}

int NetPeer::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->CountConnected(true) + m_Impl->CountConnected(false);
}

void NetPeer::SetIncomingPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->password = password.substr(0, kNetMaxPasswordLength);
}

std::string NetPeer::GetIncomingPassword() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->password;
}

void NetPeer::AddToBanList(const std::string& address)
{
    NetAddress parsed;
    if (!parsed.SetFromString(address))
        return;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->banned.push_back(parsed.binaryAddress);
}

bool NetPeer::Connect(const std::string& host, uint16_t port, const std::string& password, int attempts, int intervalMs)
{
    ENetAddress address;
    if (!IsActive() || !Resolve(host, port, address))
        return false;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl& impl = *m_Impl;
    if (impl.Find(FromTransport(address)) || static_cast<int>(impl.connections.size()) >= impl.maxConnections)
        return false;
    ENetPeer* peer = enet_host_connect(impl.host, &address, kChannelCount + 1, NetPeer::kConnectMagic);
    if (!peer)
        return false;
    enet_uint32 giveUpMs = static_cast<enet_uint32>(std::max(1, attempts) * std::max(1, intervalMs));
    enet_peer_timeout(peer, static_cast<enet_uint32>(std::max(1, attempts)), giveUpMs, giveUpMs);
    impl.Add(peer, true).password = password.substr(0, kNetMaxPasswordLength);
    enet_host_flush(impl.host);
    return true;
}

void NetPeer::CloseConnection(const NetAddress& address, bool notify, uint8_t, NetPriority)
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl::Connection* connection = m_Impl->Find(address);
    if (!connection)
        return;
    connection->silent = true;
    if (notify)
    {
        connection->state = NetConnectionState::Disconnecting;
        enet_peer_disconnect(connection->peer, kGracefulMagic);
        enet_host_flush(m_Impl->host);
        return;
    }
    enet_peer_reset(connection->peer);
    m_Impl->Remove(connection);
}

NetConnectionState NetPeer::GetConnectionState(const NetAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl::Connection* connection = m_Impl->Find(address);
    return connection ? connection->state : NetConnectionState::NotConnected;
}

std::vector<NetAddress> NetPeer::GetConnectedAddresses() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    std::vector<NetAddress> addresses;
    for (const auto& connection : m_Impl->connections)
        if (connection->state == NetConnectionState::Connected)
            addresses.push_back(connection->address);
    return addresses;
}

bool NetPeer::Send(const BitStream& stream, NetPriority priority, NetReliability reliability, uint8_t channel,
                   const NetAddress& address, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, address, broadcast);
}

bool NetPeer::Send(const uint8_t* data, size_t length, NetPriority, NetReliability reliability, uint8_t channel,
                   const NetAddress& address, bool broadcast)
{
    if (channel >= kChannelCount || length == 0 || length > kMaximumPacketSize)
        return false;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    if (!m_Impl->host)
        return false;
    bool sent = false;
    for (auto& connection : m_Impl->connections)
    {
        if (connection->state == NetConnectionState::Connected &&
            (broadcast ? connection->address != address : connection->address == address))
            sent = m_Impl->QueueSend(*connection, data, length, reliability, channel) || sent;
    }
    if (sent)
        enet_host_flush(m_Impl->host);
    return sent;
}

std::unique_ptr<NetPacket> NetPeer::Receive()
{
    // Copied: a plug-in may detach itself (or another) while it runs.
    std::vector<NetPeerPlugin*> plugins = m_Plugins;
    for (NetPeerPlugin* plugin : plugins)
        plugin->Update(*this);
    while (true)
    {
        if (m_Impl->taken.empty())
        {
            std::lock_guard<std::mutex> lock(m_Impl->mutex);
            m_Impl->TakeBatch();
        }
        if (m_Impl->taken.empty())
            return nullptr;
        std::unique_ptr<NetPacket> packet = std::move(m_Impl->taken.front());
        m_Impl->taken.pop_front();
        bool kept = false;
        plugins = m_Plugins;
        for (size_t i = 0; !kept && i < plugins.size(); ++i)
            kept = plugins[i]->OnReceive(*this, *packet);
        // Unconnected data is for plug-ins (NAT probes): owners hear only the answers to their pings. No system
        // speaks for the kit: data carrying a notification's id is dropped unless a plug-in vouched for it.
        if (!kept && (packet->isNotification || (!packet->isUnconnected && !IsKitNotificationId(packet->MessageId()))))
            return packet;
    }
}

size_t NetPeer::GetQueuedMessageCount() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->queuedCount + m_Impl->taken.size();
}

void NetPeer::PushPacket(std::unique_ptr<NetPacket> packet)
{
    packet->isNotification = true;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    m_Impl->Enqueue(m_Impl->kitMessages, std::move(packet));
}

void NetPeer::AttachPlugin(NetPeerPlugin* plugin)
{
    if (std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(*this);
}

void NetPeer::DetachPlugin(NetPeerPlugin* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach(*this);
}

bool NetPeer::SendRawDatagram(const uint8_t* data, size_t length, const NetAddress& address)
{
    if (!IsActive() || length == 0 || length > kMaximumPacketSize)
        return false;
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->SendOffline(ToTransport(address), kOfflineData, data, length);
}

bool NetPeer::Ping(const std::string& host, uint16_t port)
{
    ENetAddress address;
    if (!IsActive() || !Resolve(host, port, address))
        return false;
    BitStream time;
    time.Write(GetNetTime());
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->SendOffline(address, kOfflinePing, time.GetData(), time.GetNumberOfBytesUsed());
}

bool NetPeer::RemoteCall(const std::string& name, const BitStream& arguments, NetPriority priority,
                         NetReliability reliability, uint8_t channel, const NetAddress& address, bool broadcast,
                         const uint64_t* timestamp, const NetAddress* relayDestination)
{
    BitStream frame;
    NetRemoteCalls::WriteFrame(frame, name, arguments, timestamp, relayDestination);
    return Send(frame, priority, reliability, channel, address, broadcast);
}

std::string NetPeer::HandleRemoteCallPacket(const uint8_t* data, size_t length, const NetAddress& sender)
{
    return m_RemoteCalls.Dispatch(*this, data, length, sender);
}

NetAddress NetPeer::GetOwnAddress() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->host ? m_Impl->ownAddress : NetAddress::Unassigned();
}

uint16_t NetPeer::GetListeningPort() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->host ? m_Impl->ownAddress.port : 0;
}

NetGuid NetPeer::GetGuid() const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    return m_Impl->guid;
}

NetGuid NetPeer::GetGuidFromAddress(const NetAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl::Connection* connection = m_Impl->Find(address);
    return connection && connection->state == NetConnectionState::Connected ? connection->guid : NetGuid();
}

size_t NetPeer::GetWaitingBytes(const NetAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl::Connection* connection = m_Impl->Find(address);
    return connection && connection->state == NetConnectionState::Connected
               ? m_Impl->waitingBytes[static_cast<size_t>(connection->peer - m_Impl->host->peers)]
               : 0;
}

int NetPeer::GetAveragePing(const NetAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Impl->mutex);
    Impl::Connection* connection = m_Impl->Find(address);
    return connection && connection->state == NetConnectionState::Connected
               ? static_cast<int>(connection->peer->roundTripTime)
               : -1;
}
