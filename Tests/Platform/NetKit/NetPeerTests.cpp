#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/HandshakeFlooder.h"
#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Platform/NetKit/NetPeer.h"
#include "Tests/Support/RawTransportClient.h"

namespace
{
// Polls the peer for a message with the id, dropping others, for at most the given wall time.
std::unique_ptr<NetPacket> WaitFor(NetPeer& peer, uint8_t id, int milliseconds = 5000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        while (std::unique_ptr<NetPacket> packet = peer.Receive())
            if (packet->Id() == id)
                return packet;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

struct LoopbackServer
{
    NetPeer peer;
    explicit LoopbackServer(int incoming = 4, const std::string& password = "")
    {
        EXPECT_TRUE(peer.Startup(incoming, 1, 0, "127.0.0.1"));
        peer.SetMaximumIncomingConnections(incoming);
        peer.SetIncomingPassword(password);
    }
    uint16_t Port() const { return peer.GetListeningPort(); }
};

// A client connecting to the server (or to what stands in front of it at the port).
struct LoopbackClient
{
    NetPeer peer;
    NetAddress server;
    LoopbackClient(LoopbackServer& host, const std::string& password = "", const std::string& bindHost = "127.0.0.1")
        : LoopbackClient(host.Port(), password, bindHost)
    {
    }
    LoopbackClient(uint16_t port, const std::string& password, const std::string& bindHost)
    {
        EXPECT_TRUE(peer.Startup(1, 1, 0, bindHost));
        EXPECT_TRUE(peer.Connect("127.0.0.1", port, password));
        server = NetAddress::Loopback(port);
    }
};

// A link that loses some datagrams, as a network does: it relays a client's datagrams to the server on this machine,
// losing every nth one, and the server's datagrams back to the client.
class LossyRelay
{
public:
    LossyRelay(uint16_t serverPort, int loseEvery) : m_LoseEvery(loseEvery)
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(own);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own)), 0);
        EXPECT_EQ(getsockname(m_Socket, reinterpret_cast<sockaddr*>(&own), &length), 0);
        m_Port = ntohs(own.sin_port);
        m_Server.sin_family = AF_INET;
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Server.sin_port = htons(serverPort);
        m_Thread = std::thread([this] { Relay(); });
    }
    ~LossyRelay()
    {
        m_IsRelaying = false;
        m_Thread.join();
        close(m_Socket);
    }
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    uint16_t Port() const { return m_Port; }

private:
    void Relay()
    {
        std::vector<uint8_t> datagram(65536);
        sockaddr_in client{};
        uint64_t fromClient = 0;
        while (m_IsRelaying)
        {
            pollfd readable{m_Socket, POLLIN, 0};
            if (poll(&readable, 1, 5) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            ssize_t received =
                recvfrom(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (received < 0)
                continue;
            const bool isFromServer = from.sin_port == m_Server.sin_port;
            if (!isFromServer)
                client = from;
            if (isFromServer || ++fromClient % m_LoseEvery != 0)
                sendto(m_Socket, datagram.data(), static_cast<size_t>(received), 0,
                       reinterpret_cast<const sockaddr*>(isFromServer ? &client : &m_Server), sizeof(sockaddr_in));
        }
    }

    int m_Socket = -1;
    uint16_t m_Port = 0;
    const uint64_t m_LoseEvery;
    sockaddr_in m_Server{};
    std::atomic<bool> m_IsRelaying = true;
    std::thread m_Thread;
};

// A client's flood of its server: numbered messages, by default 1600 of 16 KB (25 MB), sent as fast as the kit takes
// them.
class NumberedFlood
{
public:
    static constexpr uint8_t kId = 140;
    static constexpr uint32_t kMessages = 1600;

    explicit NumberedFlood(LoopbackClient& client, uint32_t messages = kMessages)
        : m_Client(client), m_Messages(messages)
    {
        m_Message[0] = kId;
    }

    // Queues the next message; false when all are queued or the kit takes no more for now.
    bool SendNext()
    {
        memcpy(m_Message.data() + 1, &m_Sent, sizeof(m_Sent));
        bool queued =
            m_Sent < m_Messages && m_Client.peer.Send(m_Message.data(), m_Message.size(), NetPriority::High,
                                                      NetReliability::ReliableOrdered, 0, m_Client.server, false);
        m_Sent += queued;
        return queued;
    }
    uint32_t Sent() const { return m_Sent; }

    // Sends until nothing more could be sent for half a second: the server takes none of the flood any more.
    void SendUntilNoneIsTaken()
    {
        auto lastSent = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - lastSent < std::chrono::milliseconds(500))
        {
            if (SendNext())
                lastSent = std::chrono::steady_clock::now();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Takes the server's messages, sending the rest of the flood meanwhile, until message until - 1 (by default the
    // flood's last) has arrived (20 s at most); each must be the flood's next, from number next on. The number of the
    // next one missing.
    uint32_t ReceiveInOrder(NetPeer& server, uint32_t next, uint32_t until = UINT32_MAX)
    {
        until = std::min(until, m_Messages);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (next < until && std::chrono::steady_clock::now() < deadline)
        {
            while (std::unique_ptr<NetPacket> packet = server.Receive())
            {
                uint32_t number = 0;
                memcpy(&number, packet->data.data() + 1, sizeof(number));
                if (packet->Id() != kId || number != next)
                {
                    ADD_FAILURE() << "message " << int(packet->Id()) << " #" << number << " where #" << next
                                  << " of the flood was due: in order, none lost";
                    return next;
                }
                ++next;
            }
            while (SendNext())
            {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return next;
    }

private:
    LoopbackClient& m_Client;
    std::vector<uint8_t> m_Message = std::vector<uint8_t>(16 * 1024, 0);
    uint32_t m_Messages;
    uint32_t m_Sent = 0;
};

BitStream Message(uint8_t id, uint32_t value)
{
    BitStream stream;
    stream.Write(id);
    stream.Write(value);
    return stream;
}
} // namespace

TEST(NetPeer, ClientAndServerConnectExchangeAndCloseCleanly)
{
    LoopbackServer server;
    LoopbackClient client(server);
    std::unique_ptr<NetPacket> accepted = WaitFor(client.peer, kNetIdConnectionAccepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->systemAddress, client.server);
    EXPECT_EQ(accepted->guid, server.peer.GetGuid());
    std::unique_ptr<NetPacket> incoming = WaitFor(server.peer, kNetIdNewIncomingConnection);
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->guid, client.peer.GetGuid());
    EXPECT_EQ(server.peer.NumberOfConnections(), 1);
    EXPECT_TRUE(client.peer.IsConnected(client.server));

    for (uint32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(client.peer.Send(Message(130, i), NetPriority::High, NetReliability::ReliableOrdered, 0,
                                     client.server, false));
    for (uint32_t i = 0; i < 20; ++i)
    {
        std::unique_ptr<NetPacket> packet = WaitFor(server.peer, 130);
        ASSERT_TRUE(packet);
        BitStream body(packet->data.data() + 1, packet->Length() - 1);
        uint32_t value = 0;
        ASSERT_TRUE(body.Read(value));
        EXPECT_EQ(value, i);
    }
    // Broadcasting with the unassigned address reaches everyone.
    ASSERT_TRUE(server.peer.Send(Message(131, 7), NetPriority::High, NetReliability::Reliable, 3,
                                 NetAddress::Unassigned(), true));
    EXPECT_TRUE(WaitFor(client.peer, 131));

    client.peer.CloseConnection(client.server, true);
    std::unique_ptr<NetPacket> gone = WaitFor(server.peer, kNetIdDisconnection);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->systemAddress, incoming->systemAddress);
    EXPECT_FALSE(WaitFor(client.peer, kNetIdDisconnection, 200)) << "a local close produces no message";
}

TEST(NetPeer, RefusalsArriveAsTheirCodes)
{
    LoopbackServer server(1, "secret");
    server.peer.AddToBanList("127.0.0.2");

    LoopbackClient wrongPassword(server, "guess");
    EXPECT_TRUE(WaitFor(wrongPassword.peer, kNetIdInvalidPassword));

    LoopbackClient first(server, "secret");
    ASSERT_TRUE(WaitFor(first.peer, kNetIdConnectionAccepted));
    LoopbackClient second(server, "secret");
    EXPECT_TRUE(WaitFor(second.peer, kNetIdNoFreeIncomingConnections));

    NetPeer banned;
    ASSERT_TRUE(banned.Startup(1, 1, 0, "127.0.0.2"));
    ASSERT_TRUE(banned.Connect("127.0.0.1", server.Port(), "secret"));
    EXPECT_TRUE(WaitFor(banned, kNetIdConnectionBanned));
    EXPECT_EQ(server.peer.NumberOfConnections(), 1);
}

TEST(NetPeer, ANeverAnsweredConnectionFails)
{
    uint16_t closedPort;
    {
        NetPeer probe;
        ASSERT_TRUE(probe.Startup(1, 1, 0, "127.0.0.1"));
        closedPort = probe.GetListeningPort();
    }
    NetPeer client;
    ASSERT_TRUE(client.Startup(1, 1, 0, "127.0.0.1"));
    ASSERT_TRUE(client.Connect("127.0.0.1", closedPort, "", 2, 50));
    EXPECT_FALSE(client.Connect("127.0.0.1", closedPort, "")) << "one link per address";
    std::unique_ptr<NetPacket> failed = WaitFor(client, kNetIdConnectionAttemptFailed);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->systemAddress, NetAddress::Loopback(closedPort));
}

namespace
{
// Keeps a plug-in's view of the messages of one id.
struct RecordingPlugin : NetPeerPlugin
{
    uint8_t id = 0;
    std::vector<NetPacket> seen;
    bool OnReceive(NetPeer&, NetPacket& packet) override
    {
        if (packet.Id() != id)
            return false;
        seen.push_back(packet);
        return true;
    }
};

// Waits until the peer's queue holds count messages, or a second went by; answers what it holds.
size_t WaitForQueued(NetPeer& peer, size_t count)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (peer.GetQueuedMessageCount() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return peer.GetQueuedMessageCount();
}
} // namespace

// Anyone can send a datagram outside a connection, with any sender address: the owner never receives one but
// the answers to its pings, plug-ins see them marked, and however many arrive only a few hundred wait at a time.
TEST(NetPeer, UnconnectedDatagramsReachOnlyPlugInsAndWaitInABoundedQueue)
{
    LoopbackServer server;
    RecordingPlugin plugin;
    plugin.id = 200;
    server.peer.AttachPlugin(&plugin);
    NetPeer sender;
    ASSERT_TRUE(sender.Startup(1, 1, 0, "127.0.0.1"));
    NetAddress target = NetAddress::Loopback(server.Port());

    for (int id = 0; id < 256; ++id)
    {
        uint8_t bytes[] = {static_cast<uint8_t>(id), 0, 0, 0, 0, 0, 0, 0, 1};
        ASSERT_TRUE(sender.SendRawDatagram(bytes, sizeof(bytes), target));
    }
    EXPECT_EQ(WaitForQueued(server.peer, 255), 255u) << "every id but the pong's waits";
    while (std::unique_ptr<NetPacket> packet = server.peer.Receive())
        ADD_FAILURE() << "the owner received unconnected message " << int(packet->Id());
    ASSERT_EQ(plugin.seen.size(), 1u);
    EXPECT_TRUE(plugin.seen[0].isUnconnected);
    EXPECT_EQ(plugin.seen[0].systemAddress, NetAddress::Loopback(sender.GetListeningPort()));

    const uint8_t flood[64] = {200};
    for (int i = 0; i < 2000; ++i)
        sender.SendRawDatagram(flood, sizeof(flood), target);
    WaitForQueued(server.peer, 2000);
    EXPECT_LE(server.peer.GetQueuedMessageCount(), 256u);
    server.peer.DetachPlugin(&plugin);
}

// Connection requests that are never completed: one address holds a few slots, and only briefly, so clients
// from elsewhere get in during the flood and clients from the same address right after it.
TEST(NetPeer, HandshakesNeverCompletedLockNoOneOut)
{
    LoopbackServer server(2);
    NetAddress target = NetAddress::Loopback(server.Port());
    std::atomic<bool> flooding{true};
    std::thread flood(
        [&]
        {
            HandshakeFlooder flooder;
            while (flooding)
            {
                EXPECT_TRUE(flooder.SendConnectRequest(target));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        LoopbackClient elsewhere(server, "", "127.0.0.2");
        EXPECT_TRUE(WaitFor(elsewhere.peer, kNetIdConnectionAccepted)) << "a client of another address, meanwhile";
    }
    flooding = false;
    flood.join();
    LoopbackClient sameAddress(server);
    EXPECT_TRUE(WaitFor(sameAddress.peer, kNetIdConnectionAccepted)) << "a client of the flood's address, after it";
}

TEST(NetPeer, ShutdownTellsConnectedSystems)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    server.peer.Shutdown(200);
    EXPECT_FALSE(server.peer.IsActive());
    EXPECT_TRUE(WaitFor(client.peer, kNetIdDisconnection));
    EXPECT_FALSE(server.peer.Send(Message(130, 1), NetPriority::High, NetReliability::Reliable, 0,
                                  NetAddress::Unassigned(), true));
}

TEST(NetPeer, TimestampsArriveInTheReceiversClockAndPingsArePonged)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    BitStream stamped;
    stamped.Write(static_cast<uint8_t>(kNetIdTimestamp));
    stamped.Write(GetNetTime());
    stamped.Write(static_cast<uint8_t>(127));
    ASSERT_TRUE(client.peer.Send(stamped, NetPriority::High, NetReliability::ReliableOrdered, 0, client.server, false));
    std::unique_ptr<NetPacket> packet = WaitFor(server.peer, kNetIdTimestamp);
    ASSERT_TRUE(packet);
    BitStream body(packet->data.data() + 1, packet->Length() - 1);
    uint64_t time = 0;
    ASSERT_TRUE(body.Read(time));
    EXPECT_LE(time, GetNetTime() + 50);
    EXPECT_GE(time + 5000, GetNetTime());

    ASSERT_TRUE(client.peer.Ping("127.0.0.1", server.Port()));
    std::unique_ptr<NetPacket> pong = WaitFor(client.peer, kNetIdPong);
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->systemAddress, client.server);
    EXPECT_EQ(pong->Length(), 9u);
}

namespace
{
struct CallRecord
{
    int calls = 0;
    std::string name;
    uint32_t argument = 0;
    size_t argumentBits = 0;
    bool hasTimestamp = false;
    NetAddress sender;
};
CallRecord gCall;

void RecordCall(NetRemoteCall& call)
{
    ++gCall.calls;
    gCall.name = *call.name;
    gCall.argumentBits = call.arguments->GetNumberOfBitsUsed();
    call.arguments->Read(gCall.argument);
    gCall.hasTimestamp = call.hasTimestamp;
    gCall.sender = call.sender;
}
} // namespace

TEST(NetPeer, RemoteCallsAreFramedDispatchedAndRelayWrapped)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    std::unique_ptr<NetPacket> incoming = WaitFor(server.peer, kNetIdNewIncomingConnection);
    ASSERT_TRUE(incoming);
    server.peer.GetRemoteCalls().Register("Jump", &RecordCall);

    BitStream arguments;
    arguments.Write(static_cast<uint32_t>(42));
    arguments.Write(true); // 33 bits: the bit count survives framing
    uint64_t now = GetNetTime();
    ASSERT_TRUE(client.peer.RemoteCall("Jump", arguments, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                       client.server, false, &now));
    std::unique_ptr<NetPacket> call = WaitFor(server.peer, kNetIdTimestamp);
    ASSERT_TRUE(call);
    gCall = CallRecord();
    EXPECT_EQ(server.peer.HandleRemoteCallPacket(call->data.data(), call->Length(), call->systemAddress), "");
    EXPECT_EQ(gCall.calls, 1);
    EXPECT_EQ(gCall.name, "Jump");
    EXPECT_EQ(gCall.argument, 42u);
    EXPECT_EQ(gCall.argumentBits, 33u);
    EXPECT_TRUE(gCall.hasTimestamp);
    EXPECT_EQ(gCall.sender, incoming->systemAddress);

    // Unknown names and damaged frames are reported, never run.
    BitStream frame;
    NetRemoteCalls::WriteFrame(frame, "Fly", arguments, nullptr, nullptr);
    EXPECT_NE(server.peer.HandleRemoteCallPacket(frame.GetData(), frame.GetNumberOfBytesUsed(), client.server), "");
    NetRemoteCalls::WriteFrame(frame, "Jump", arguments, nullptr, nullptr);
    for (size_t cut = 0; cut < 6; ++cut)
        EXPECT_NE(server.peer.HandleRemoteCallPacket(frame.GetData(), cut, client.server), "") << cut;
    EXPECT_EQ(gCall.calls, 1);

    // A relayed call is wrapped for its final destination.
    NetAddress destination = NetAddress::Loopback(4242);
    ASSERT_TRUE(client.peer.RemoteCall("Jump", arguments, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                       client.server, false, nullptr, &destination));
    std::unique_ptr<NetPacket> wrapped = WaitFor(server.peer, NetRemoteCalls::kRelayWrapperId);
    ASSERT_TRUE(wrapped);
    BitStream wrapper(wrapped->data.data() + 1, wrapped->Length() - 1);
    NetAddress target;
    ASSERT_TRUE(target.Read(wrapper));
    EXPECT_EQ(target, destination);
    EXPECT_EQ(server.peer.HandleRemoteCallPacket(wrapped->data.data() + 7, wrapped->Length() - 7, client.server), "");
    EXPECT_EQ(gCall.calls, 2);
}

namespace
{
// Sends connection requests that are never completed from each of the loopback addresses, each address about 250
// a second, until it is destroyed.
class ConnectFlood
{
public:
    ConnectFlood(const NetAddress& target, std::vector<std::string> addresses)
        : m_Thread(
              [this, target, addresses]
              {
                  std::vector<std::unique_ptr<HandshakeFlooder>> flooders;
                  for (const std::string& address : addresses)
                      flooders.push_back(std::make_unique<HandshakeFlooder>(address));
                  while (m_Flooding)
                  {
                      for (auto& flooder : flooders)
                          m_Sent += flooder->SendConnectRequest(target);
                      std::this_thread::sleep_for(std::chrono::milliseconds(4));
                  }
              })
    {
    }
    ~ConnectFlood()
    {
        m_Flooding = false;
        m_Thread.join();
    }
    int Sent() const { return m_Sent; }

private:
    std::atomic<bool> m_Flooding{true};
    std::atomic<int> m_Sent{0};
    std::thread m_Thread;
};

std::vector<std::string> LoopbackAddresses(int first, int count)
{
    std::vector<std::string> addresses;
    for (int i = first; i < first + count; ++i)
        addresses.push_back("127.0.0." + std::to_string(i));
    return addresses;
}
} // namespace

// A flood of requests that are never completed, from several addresses at once (two thousand a second, whose
// senders need not be real), while clients come and go: each client that completes its handshake gets in, its
// request taking the place of the oldest pending one.
TEST(NetPeer, ConnectFloodsFromOtherAddressesKeepNoCompletingClientOut)
{
    LoopbackServer server(8);
    NetAddress target = NetAddress::Loopback(server.Port());
    ConnectFlood flood(target, LoopbackAddresses(2, 8));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (flood.Sent() < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(flood.Sent(), 100) << "the flood runs";
    for (int i = 0; i < 5; ++i)
    {
        LoopbackClient client(server);
        EXPECT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted)) << "client " << i << " during the flood";
    }
}

// A connected system can send any bytes: none of them passes for a connection event, a refusal, a pong or a NAT
// result, plain or behind a timestamp; everything else arrives as it was sent.
TEST(NetPeer, NoConnectedSystemSpeaksForTheKit)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));
    for (int id = 0; id < 256; ++id)
    {
        BitStream plain = Message(static_cast<uint8_t>(id), 1);
        BitStream stamped;
        stamped.Write(static_cast<uint8_t>(kNetIdTimestamp));
        stamped.Write(GetNetTime());
        stamped.WriteBytes(plain.GetData(), plain.GetNumberOfBytesUsed());
        for (const BitStream* message : {&plain, &stamped})
            ASSERT_TRUE(client.peer.Send(*message, NetPriority::High, NetReliability::ReliableOrdered, 0, client.server,
                                         false));
    }
    ASSERT_TRUE(
        client.peer.Send(Message(255, 0), NetPriority::High, NetReliability::ReliableOrdered, 0, client.server, false));
    int arrived = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline)
    {
        while (std::unique_ptr<NetPacket> packet = server.peer.Receive())
        {
            EXPECT_FALSE(packet->isNotification) << "message " << int(packet->MessageId());
            EXPECT_FALSE(IsKitNotificationId(packet->MessageId())) << "message " << int(packet->MessageId());
            done = packet->Id() == 255 && packet->Length() == 5 && packet->data[4] == 0;
            arrived += !done;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    int notifications = 0;
    for (int id = 0; id < 256; ++id)
        notifications += IsKitNotificationId(static_cast<uint8_t>(id));
    EXPECT_EQ(notifications, 15);
    EXPECT_EQ(arrived, 2 * (256 - notifications)) << "every other message arrives";
    EXPECT_TRUE(client.peer.IsConnected(client.server)) << "and the link stays up";
}

// The NAT punch-through client follows the introductions of its facilitator only, and hands on the facilitator's
// answers (and no one else's) as its own.
TEST(NetPeer, OnlyTheFacilitatorIntroducesAndAnswers)
{
    LoopbackServer facilitator, other;
    NetPeer client;
    NatPunchthroughClient nat;
    ASSERT_TRUE(client.Startup(2, 1, 0, "127.0.0.1"));
    client.AttachPlugin(&nat);
    NetAddress facilitatorAddress = NetAddress::Loopback(facilitator.Port());
    ASSERT_TRUE(client.Connect("127.0.0.1", facilitator.Port(), ""));
    ASSERT_TRUE(client.Connect("127.0.0.1", other.Port(), ""));
    ASSERT_TRUE(WaitFor(facilitator.peer, kNetIdNewIncomingConnection));
    ASSERT_TRUE(WaitFor(other.peer, kNetIdNewIncomingConnection));
    ASSERT_TRUE(WaitFor(client, kNetIdConnectionAccepted));
    ASSERT_TRUE(WaitFor(client, kNetIdConnectionAccepted));
    nat.SetFacilitator(facilitatorAddress);
    NetAddress clientAddress = NetAddress::Loopback(client.GetListeningPort());

    // Probes of an attempt would reach the observer's plug-in.
    LoopbackServer observer;
    RecordingPlugin probes;
    probes.id = NatPunchthroughClient::kProbeId;
    observer.peer.AttachPlugin(&probes);
    BitStream introduction;
    introduction.Write(NatPunchthroughClient::kConnectToId);
    NetAddress::Loopback(observer.Port()).Write(introduction);
    introduction.Write(uint64_t{42});
    introduction.Write(true);
    BitStream notConnected;
    notConnected.Write(static_cast<uint8_t>(kNetIdNatTargetNotConnected));
    notConnected.Write(uint64_t{42});
    for (const BitStream* message : {&introduction, &notConnected})
        ASSERT_TRUE(
            other.peer.Send(*message, NetPriority::High, NetReliability::ReliableOrdered, 0, clientAddress, false));
    auto drain = [&](int milliseconds, std::vector<NetPacket>& received)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < deadline)
        {
            while (std::unique_ptr<NetPacket> packet = client.Receive())
                received.push_back(*packet);
            while (observer.peer.Receive())
            {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    std::vector<NetPacket> received;
    drain(300, received);
    EXPECT_TRUE(probes.seen.empty()) << "another system's introduction starts no attempt";
    EXPECT_TRUE(received.empty()) << "nor do its answers reach the owner";

    for (const BitStream* message : {&introduction, &notConnected})
        ASSERT_TRUE(facilitator.peer.Send(*message, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                          clientAddress, false));
    drain(300, received);
    EXPECT_FALSE(probes.seen.empty()) << "the facilitator's introduction starts an attempt";
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].Id(), kNetIdNatTargetNotConnected);
    EXPECT_TRUE(received[0].isNotification);
    EXPECT_EQ(received[0].systemAddress, facilitatorAddress);
    observer.peer.DetachPlugin(&probes);
    client.DetachPlugin(&nat);
}

// Wrong passwords are bounded per address: past the allowance even the right one is refused as banned, while
// other addresses still get in.
TEST(NetPeer, PasswordGuessesAreBoundedPerAddress)
{
    LoopbackServer server(4, "secret");
    for (int i = 0; i < NetPeer::kMaxPasswordFailures; ++i)
    {
        LoopbackClient guess(server, "guess " + std::to_string(i));
        EXPECT_TRUE(WaitFor(guess.peer, kNetIdInvalidPassword)) << "guess " << i;
    }
    LoopbackClient right(server, "secret");
    EXPECT_TRUE(WaitFor(right.peer, kNetIdConnectionBanned)) << "the right password, after too many wrong ones";
    LoopbackClient elsewhere(server, "secret", "127.0.0.2");
    EXPECT_TRUE(WaitFor(elsewhere.peer, kNetIdConnectionAccepted));
}

// Links of one address may be bounded below the total, so that one address cannot take every slot.
TEST(NetPeer, LinksPerAddressCanBeBounded)
{
    LoopbackServer server(8);
    server.peer.SetMaximumIncomingConnectionsPerAddress(2);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < 2; ++i)
    {
        clients.push_back(std::make_unique<LoopbackClient>(server));
        EXPECT_TRUE(WaitFor(clients.back()->peer, kNetIdConnectionAccepted));
    }
    LoopbackClient third(server);
    EXPECT_TRUE(WaitFor(third.peer, kNetIdNoFreeIncomingConnections));
    LoopbackClient elsewhere(server, "", "127.0.0.2");
    EXPECT_TRUE(WaitFor(elsewhere.peer, kNetIdConnectionAccepted));
}

// Clients refused for their address's bound that vanish without a word, more of them than the server has slots:
// a refused link is dropped at once, so other addresses still get in, and a client of the kit still hears why it
// was refused.
TEST(NetPeer, RefusedLinksHoldNoSlot)
{
    LoopbackServer server(2);
    server.peer.SetMaximumIncomingConnectionsPerAddress(1);
    LoopbackClient first(server);
    ASSERT_TRUE(WaitFor(first.peer, kNetIdConnectionAccepted));
    for (int i = 0; i < 32; ++i)
    {
        RawTransportClient vanishing;
        EXPECT_FALSE(vanishing.Connect(NetAddress::Loopback(server.Port()), "")) << "client " << i;
        EXPECT_TRUE(vanishing.IsRefused()) << "client " << i << " found a slot and was refused";
    }
    LoopbackClient elsewhere(server, "", "127.0.0.2");
    EXPECT_TRUE(WaitFor(elsewhere.peer, kNetIdConnectionAccepted));
    LoopbackClient refused(server);
    EXPECT_TRUE(WaitFor(refused.peer, kNetIdNoFreeIncomingConnections));
    EXPECT_EQ(refused.peer.GetConnectionState(refused.server), NetConnectionState::NotConnected);
}

// A system that takes nothing it is sent: what waits for it is bounded, and the sender is told by a failed send.
TEST(NetPeer, WhatWaitsToBeSentToALinkIsBounded)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    std::unique_ptr<NetPacket> incoming = WaitFor(server.peer, kNetIdNewIncomingConnection);
    ASSERT_TRUE(incoming);
    // The client drops the link without a word: nothing it is sent is ever acknowledged.
    client.peer.CloseConnection(client.server, false);
    std::vector<uint8_t> answer(512 * 1024, 7);
    int queued = 0;
    while (queued < 64 && server.peer.Send(answer.data(), answer.size(), NetPriority::High, NetReliability::Reliable, 0,
                                           incoming->systemAddress, false))
        ++queued;
    EXPECT_EQ(queued, 8) << "4 MB wait at most";
}

// An owner that takes nothing for a while (its frame is busy or starved) while a connected system sends as fast
// as it can: the kit holds a bounded amount for it, stops reading meanwhile, and once the owner takes its
// messages every one of them arrives, in order.
TEST(NetPeer, WhatWaitsForTheOwnerIsBoundedAndNothingIsLost)
{
    LoopbackServer server;
    LoopbackClient client(server);
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));
    NumberedFlood flood(client);
    // Until everything is sent or nothing more could be for half a second.
    size_t mostQueued = 0;
    auto lastSent = std::chrono::steady_clock::now();
    while (flood.Sent() < NumberedFlood::kMessages &&
           std::chrono::steady_clock::now() - lastSent < std::chrono::milliseconds(500))
    {
        if (flood.SendNext())
            lastSent = std::chrono::steady_clock::now();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mostQueued = std::max(mostQueued, server.peer.GetQueuedMessageCount());
    }
    EXPECT_LE(mostQueued, 1024u) << "16 MB wait for the owner at most";
    EXPECT_EQ(flood.ReceiveInOrder(server.peer, 0), NumberedFlood::kMessages);
}

// Tiny messages for an owner that takes none: each one counts with what holds it, not with its one byte only, so
// that those waiting hold some 16 MB rather than 16 million of them waiting.
TEST(NetPeer, TinyMessagesWaitingForTheOwnerCountWhatHoldsThem)
{
    LoopbackServer server;
    RawTransportClient client;
    ASSERT_TRUE(client.Connect(NetAddress::Loopback(server.Port()), ""));
    ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));
    // A batch at a time, once the one before has arrived, until no more arrive.
    size_t queued = 0, before = 0;
    do
    {
        ASSERT_TRUE(client.Send({140}, 2000, false));
        before = queued;
        queued = WaitForQueued(server.peer, queued + 2000);
    } while (queued > before && queued < 200000);
    EXPECT_GT(queued, 100000u) << "the owner's share filled";
    EXPECT_LE(queued, (16u << 20) / 128);
}

// A connected system whose messages wait behind a reliable one that never arrives (lost in a flood of datagrams,
// or never sent): the transport keeps them all for the link, so past a bound on their number the link is dropped
// as lost, and everything kept with it; other links go on.
TEST(NetPeer, MessagesWaitingBehindALostOneAreBounded)
{
    LoopbackServer server(4, "secret");
    LoopbackClient good(server, "secret");
    ASSERT_TRUE(WaitFor(good.peer, kNetIdConnectionAccepted));
    RawTransportClient hostile;
    ASSERT_TRUE(hostile.Connect(NetAddress::Loopback(server.Port()), "secret"));
    NetAddress hostileAddress = hostile.GetAddress();
    ASSERT_TRUE(server.peer.IsConnected(hostileAddress));

    std::unique_ptr<NetPacket> lost;
    for (int sent = 0; sent < 100000 && !lost && hostile.Send({140}, 1000, true); sent += 1000)
        while (std::unique_ptr<NetPacket> packet = server.peer.Receive())
            if (packet->Id() == kNetIdConnectionLost)
                lost = std::move(packet);
    if (!lost)
        lost = WaitFor(server.peer, kNetIdConnectionLost);
    ASSERT_TRUE(lost) << "the link was dropped";
    EXPECT_EQ(lost->systemAddress, hostileAddress);
    EXPECT_FALSE(server.peer.IsConnected(hostileAddress));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hostile.IsConnected() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(hostile.IsConnected()) << "and the system told";

    ASSERT_TRUE(
        good.peer.Send(Message(130, 1), NetPriority::High, NetReliability::ReliableOrdered, 0, good.server, false));
    EXPECT_TRUE(WaitFor(server.peer, 130)) << "the other link goes on";
}

// A game server whose frame takes nothing for a while as one of its clients sends as fast as it can: the flood fills
// only that client's share of what waits, the other client's message is still read and is taken in its turn, not
// after the flood; once the server takes its messages again every one of the flood arrives, in order, and both
// clients stay connected.
TEST(NetPeer, OneClientsFloodKeepsNoOtherClientsMessageWaiting)
{
    LoopbackServer server;
    LoopbackClient flooder(server);
    LoopbackClient other(server, "", "127.0.0.2");
    ASSERT_TRUE(WaitFor(flooder.peer, kNetIdConnectionAccepted));
    ASSERT_TRUE(WaitFor(other.peer, kNetIdConnectionAccepted));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));

    NumberedFlood flood(flooder); // more than the server holds for everyone
    flood.SendUntilNoneIsTaken();
    ASSERT_LT(flood.Sent(), NumberedFlood::kMessages) << "the flood outlasts what the server holds";
    size_t held = server.peer.GetQueuedMessageCount();

    ASSERT_TRUE(
        other.peer.Send(Message(150, 7), NetPriority::High, NetReliability::ReliableOrdered, 0, other.server, false));
    EXPECT_EQ(WaitForQueued(server.peer, held + 1), held + 1) << "the other client's message is read";
    std::vector<uint8_t> firstIds;
    for (int i = 0; i < 2; ++i)
        if (std::unique_ptr<NetPacket> packet = server.peer.Receive())
            firstIds.push_back(packet->Id());
    EXPECT_EQ(std::count(firstIds.begin(), firstIds.end(), 150), 1) << "the other client's message comes in its turn";

    const auto floodFirst = static_cast<uint32_t>(std::count(firstIds.begin(), firstIds.end(), NumberedFlood::kId));
    EXPECT_EQ(flood.ReceiveInOrder(server.peer, floodFirst), NumberedFlood::kMessages);
    EXPECT_TRUE(flooder.peer.IsConnected(flooder.server));
    EXPECT_TRUE(other.peer.IsConnected(other.server));
}

// A client's messages in parts cross a link that loses one datagram in fifty, to a server whose frame takes none of
// them for a while: the flood fills the client's share, and its channel is cut. Once the server reads again and the
// link has settled from the pause, the flood arrives about as fast as before the cut, in order and complete: the cut
// ends once the message the channel awaited has come whole, and lost datagrams cost their own messages a resend again,
// not every message after them.
TEST(NetPeerLossyLink, AChannelOfLargeMessagesGetsBackItsSpeedAfterACut)
{
    LoopbackServer server;
    LossyRelay relay(server.Port(), 50);
    LoopbackClient client(relay.Port(), "", "127.0.0.1");
    ASSERT_TRUE(WaitFor(client.peer, kNetIdConnectionAccepted));
    ASSERT_TRUE(WaitFor(server.peer, kNetIdNewIncomingConnection));
    NumberedFlood flood(client, 3200);
    uint32_t next = 0;
    // Messages a second in the fastest of a few batches of about 300 (5 MB), so that a moment of a loaded machine
    // counts for nothing.
    auto fastestBatch = [&](int batches)
    {
        double fastest = 0;
        for (int i = 0; i < batches; ++i)
        {
            auto start = std::chrono::steady_clock::now();
            const uint32_t first = next;
            next = flood.ReceiveInOrder(server.peer, next, next + 300);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fastest = std::max(fastest, (next - first) / seconds);
        }
        return fastest;
    };
    const double before = fastestBatch(2);

    flood.SendUntilNoneIsTaken();
    const size_t held = server.peer.GetQueuedMessageCount();
    EXPECT_GT(held, 500u) << "the flood filled the client's share";
    // What the server held, and the messages the pause made the client send again.
    next = flood.ReceiveInOrder(server.peer, next, next + static_cast<uint32_t>(held) + 300);
    const double after = fastestBatch(3);
    EXPECT_GT(after, before / 3) << "messages a second in the fastest batch after the cut and before it";
    EXPECT_EQ(flood.ReceiveInOrder(server.peer, next), 3200u) << "in order and complete";
    EXPECT_TRUE(client.peer.IsConnected(client.server));
}
