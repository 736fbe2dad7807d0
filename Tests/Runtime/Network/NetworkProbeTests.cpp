// What a hostile sender on this machine can do to a server with a password: send messages of every id outside
// any connection (from its own address and from a player's), send them over a connection it made with the
// password without ever introducing itself, connect without the password, and flood the server with datagrams
// and with connection requests it never completes. No player may be registered, removed or addressed without a
// connection and the password, the server's memory stays bounded, and a good client stays connected throughout.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator statistics (their header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/HandshakeFlooder.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const char kPassword[] = "swordfish";
const NetworkViewID kView = NetworkViewID::Scene(2, 0);

// Bytes the heap holds for live allocations (freed ones waiting in a sanitizer's quarantine do not count).
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// A remote call of Jump(7) on the view: mode 1 (run on the server, relayed to all), or mode 3 to one player.
std::vector<uint8_t> JumpCall(int mode, int target)
{
    BitStream payload = CallPayload(kView, mode);
    if (mode == 3)
    {
        payload.Write(true);
        payload.Write(static_cast<int32_t>(target));
    }
    payload.Write(static_cast<int32_t>(7));
    BitStream frame;
    NetRemoteCalls::WriteFrame(frame, "Jump", payload, nullptr, nullptr);
    return Bytes(frame);
}

// A client's init request: it makes the sender a player.
std::vector<uint8_t> ClientInit()
{
    BitStream init;
    init.Write(static_cast<uint8_t>(NetworkManager::kClientInit));
    init.Write(static_cast<int32_t>(1));
    return Bytes(init);
}

// One message of every id (the id and a few bytes), and the ones an intruder would craft: a client's init
// request, plain and timestamped; remote calls that run, that address player 1, that ask for view ID batches;
// a relayed disconnection of player 1; state for the view.
std::vector<std::vector<uint8_t>> HostileMessages(const NetAddress& player)
{
    std::vector<std::vector<uint8_t>> messages;
    for (int id = 0; id < 256; ++id)
        messages.push_back({static_cast<uint8_t>(id), 0, 0, 0, 1, 0, 0, 0, 1});
    std::vector<uint8_t> init = ClientInit();
    messages.push_back(init);
    BitStream stampedInit;
    stampedInit.Write(static_cast<uint8_t>(kNetIdTimestamp));
    stampedInit.Write(GetNetTime());
    stampedInit.WriteBytes(init.data(), init.size());
    messages.push_back(Bytes(stampedInit));
    messages.push_back(JumpCall(1, 0));
    messages.push_back(JumpCall(3, 1));
    BitStream batchRequest;
    NetRemoteCalls::WriteFrame(batchRequest, NetworkManager::kRequestViewIDBatchCall, BitStream(), nullptr, nullptr);
    messages.push_back(Bytes(batchRequest));
    BitStream relayedDisconnection;
    relayedDisconnection.Write(static_cast<uint8_t>(NetworkManager::kRelayedMessage));
    player.Write(relayedDisconnection);
    relayedDisconnection.Write(static_cast<uint8_t>(kNetIdDisconnection));
    messages.push_back(Bytes(relayedDisconnection));
    BitStream state;
    state.Write(static_cast<uint8_t>(NetworkManager::kStateInitial));
    WriteViewID(kView, state);
    for (int i = 0; i < 10; ++i)
        state.Write(100.0f);
    messages.push_back(Bytes(state));
    return messages;
}

bool IsRegistration(const std::vector<uint8_t>& message)
{
    return message[0] == NetworkManager::kClientInit ||
           (message[0] == kNetIdTimestamp && message.size() > 9 && message[9] == NetworkManager::kClientInit);
}

// A server with the password and the call-receiving view, and a good client connected to it as player 1.
struct GuardedServer
{
    TestPeer server, client;
    GuardedServer()
    {
        server->SetIncomingPassword(kPassword);
        server.StartServer();
        client.ConnectTo(server, kPassword);
        EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return client->IsClient(); }));
        server.MakeView(kView, {"CallReceiver"});
        client.MakeView(kView, {"CallReceiver"});
    }

    NetAddress ServerAddress() { return server.ServerAddress(); }
    NetAddress ClientAddress() { return server->GetPlayers().at(0).address; }

    // Player 1 is the only player, nobody else was registered, removed or given view IDs, and no call ran.
    void ExpectOnlyTheGoodClient(const char* after)
    {
        ASSERT_EQ(server->GetPlayers().size(), 1u) << after;
        EXPECT_EQ(server->GetPlayers()[0].playerID, 1) << after;
        std::vector<std::string> playerMessages;
        for (const std::string& message : server.Messages())
            if (message.find("Player") != std::string::npos)
                playerMessages.push_back(message);
        EXPECT_EQ(playerMessages, std::vector<std::string>{"OnPlayerConnected 1"}) << after;
        EXPECT_EQ(server->GetAllocator().FindOwner(NetworkViewID::Allocated(100)), -1) << after << ": batch 2";
        EXPECT_EQ(DrainScriptLog(), "") << after;
        EXPECT_TRUE(client->IsClient()) << after;
    }

    // The good client's connection carries state: the server moves its view and the client's copy follows.
    bool CarriesState(float x)
    {
        NetworkView* view = FindViewOf(server, kView);
        NetworkView* copy = FindViewOf(client, kView);
        if (!view || !copy)
            return false;
        FindComponentOfClass<Transform>(view->GetGameObject())->SetLocalPosition(Vector3f(x, 0, 0));
        Transform& followed = *FindComponentOfClass<Transform>(copy->GetGameObject());
        return PumpUntil({&server, &client}, [&] { return followed.GetLocalPosition().x == x; });
    }
};
} // namespace

TEST(NetworkProbe, MessagesOfEveryIdNeedAConnectionAndThePassword)
{
    GuardedServer guarded;
    NetAddress server = guarded.ServerAddress();
    std::vector<std::vector<uint8_t>> messages = HostileMessages(guarded.ClientAddress());

    // Outside any connection: from a stranger, and from the good client's own address.
    NetPeer stranger;
    ASSERT_TRUE(stranger.Startup(1, 1, 0, "127.0.0.1"));
    LogCapture log;
    for (const std::vector<uint8_t>& message : messages)
    {
        EXPECT_TRUE(stranger.SendRawDatagram(message.data(), message.size(), server));
        EXPECT_TRUE(guarded.client->GetPeer().SendRawDatagram(message.data(), message.size(), server));
    }
    PumpFor({&guarded.server, &guarded.client}, 300);
    guarded.ExpectOnlyTheGoodClient("unconnected messages");

    // Without the password no connection comes up.
    for (const char* password : {"", "swordfis", "swordfish2"})
    {
        TestPeer intruder;
        intruder.ConnectTo(guarded.server, password);
        EXPECT_TRUE(PumpUntil({&guarded.server, &guarded.client, &intruder},
                              [&] { return intruder.Heard("OnFailedToConnect 23"); }))
            << "password '" << password << "'";
    }
    guarded.ExpectOnlyTheGoodClient("wrong passwords");

    // Connected with the password but never introduced: its messages speak for nobody but itself.
    NetPeer insider;
    ASSERT_TRUE(insider.Startup(1, 1, 0, "127.0.0.1"));
    ASSERT_TRUE(insider.Connect("127.0.0.1", server.port, kPassword));
    ASSERT_TRUE(PumpUntil({&guarded.server, &guarded.client}, [&] { return insider.IsConnected(server); }));
    for (const std::vector<uint8_t>& message : messages)
    {
        if (!IsRegistration(message))
            EXPECT_TRUE(insider.Send(message.data(), message.size(), NetPriority::High, NetReliability::ReliableOrdered,
                                     0, server, false));
    }
    PumpFor({&guarded.server, &guarded.client}, 300);
    guarded.ExpectOnlyTheGoodClient("connected messages");
    EXPECT_TRUE(guarded.CarriesState(3));
    EXPECT_EQ(log.Console().find(kPassword), std::string::npos) << "the password is never logged";

    // Its introduction makes it a player: a connection with the password is all it takes.
    std::vector<uint8_t> init = ClientInit();
    EXPECT_TRUE(
        insider.Send(init.data(), init.size(), NetPriority::High, NetReliability::ReliableOrdered, 0, server, false));
    EXPECT_TRUE(PumpUntil({&guarded.server}, [&] { return guarded.server->GetPlayers().size() == 2; }));
}

TEST(NetworkProbe, FloodsLeaveTheServersMemoryAndTheGoodClientAlone)
{
    GuardedServer guarded;
    NetAddress server = guarded.ServerAddress();
    PumpFor({&guarded.server, &guarded.client}, 100);
    size_t heapBefore = LiveHeapBytes();

    // A second of datagrams outside any connection, 1 KB each, of every id in turn, and as many connection
    // requests that are never completed; the server and the client keep running their frames meanwhile.
    std::atomic<bool> flooding{true};
    std::atomic<int> sent{0};
    std::thread flood(
        [&]
        {
            NetPeer stranger;
            HandshakeFlooder flooder;
            if (!stranger.Startup(1, 1, 0, "127.0.0.1"))
                return;
            std::vector<uint8_t> datagram(1024, 1);
            while (flooding)
            {
                datagram[0] = static_cast<uint8_t>(sent.fetch_add(1));
                stranger.SendRawDatagram(datagram.data(), datagram.size(), server);
                if (sent % 16 == 0)
                    flooder.SendConnectRequest(server);
            }
        });
    PumpFor({&guarded.server, &guarded.client}, 1000);
    flooding = false;
    flood.join();
    EXPECT_GT(sent.load(), 1000) << "the flood ran";

    PumpFor({&guarded.server, &guarded.client}, 100);
    EXPECT_LT(LiveHeapBytes(), heapBefore + (8u << 20)) << "the server's memory grew with the flood";
    EXPECT_LE(guarded.server->GetPeer().GetQueuedMessageCount(), 256u);
    guarded.ExpectOnlyTheGoodClient("the flood");
    EXPECT_TRUE(guarded.CarriesState(5));

    // And a new client gets in as soon as the server has shed the requests that were never completed.
    TestPeer newcomer;
    newcomer.ConnectTo(guarded.server, kPassword);
    EXPECT_TRUE(PumpUntil({&guarded.server, &guarded.client, &newcomer}, [&] { return newcomer->IsClient(); }));
}
