#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/HandshakeFlooder.h"
#include "Platform/NetKit/NetPeer.h"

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

// A client connected to the server, both sides having seen the connection.
struct LoopbackClient
{
    NetPeer peer;
    NetAddress server;
    LoopbackClient(LoopbackServer& host, const std::string& password = "", const std::string& bindHost = "127.0.0.1")
    {
        EXPECT_TRUE(peer.Startup(1, 1, 0, bindHost));
        EXPECT_TRUE(peer.Connect("127.0.0.1", host.Port(), password));
        server = NetAddress::Loopback(host.Port());
    }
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
