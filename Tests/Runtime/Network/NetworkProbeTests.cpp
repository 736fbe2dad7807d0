// What a hostile sender on this machine can do to a server with a password: send messages of every id outside
// any connection (from its own address and from a player's), send them over a connection it made with the
// password without ever introducing itself, connect without the password, and flood the server with datagrams
// and with connection requests it never completes. No player may be registered, removed or addressed without a
// connection and the password, the server's memory stays bounded, and a good client stays connected throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Under a sanitizer the heap is the sanitizer's (GCC says so by its macros, clang through __has_feature), and its
// allocator statistics replace glibc's, which then reads all zero.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OXBEL_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OXBEL_SANITIZER_HEAP 1
#endif
#endif
#ifdef OXBEL_SANITIZER_HEAP
// The sanitizers' allocator statistics (their header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/DatabaseTable.h"
#include "Platform/NetKit/HandshakeFlooder.h"
#include "Platform/NetKit/LocalRelayProxy.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/RawTransportClient.h"

namespace
{
const char kPassword[] = "swordfish";
const NetworkViewID kView = NetworkViewID::Scene(2, 0);

// Bytes the heap holds for live allocations (freed ones waiting in a sanitizer's quarantine do not count).
size_t LiveHeapBytes()
{
#ifdef OXBEL_SANITIZER_HEAP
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
std::vector<uint8_t> JumpCall(int mode, int target, const NetworkViewID& view = kView)
{
    BitStream payload = CallPayload(view, mode);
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

// The first state of a view that observes its Transform: every coordinate 100.
std::vector<uint8_t> InitialState(const NetworkViewID& view)
{
    BitStream state;
    state.Write(static_cast<uint8_t>(NetworkManager::kStateInitial));
    WriteViewID(view, state);
    for (int i = 0; i < 10; ++i)
        state.Write(100.0f);
    return Bytes(state);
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
    messages.push_back(InitialState(kView));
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

namespace
{
// A message of the id with a few bytes, plain or behind a timestamp.
std::vector<uint8_t> Forged(uint8_t id, bool stamped, std::vector<uint8_t> body = {0, 0, 0, 1, 0, 0, 0, 1})
{
    BitStream message;
    if (stamped)
    {
        message.Write(static_cast<uint8_t>(kNetIdTimestamp));
        message.Write(GetNetTime());
    }
    message.Write(id);
    message.WriteBytes(body.data(), body.size());
    return Bytes(message);
}

int CountLines(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos;
    return count;
}

void SendAll(NetPeer& peer, const std::vector<std::vector<uint8_t>>& messages, const NetAddress& to)
{
    for (const std::vector<uint8_t>& message : messages)
        EXPECT_TRUE(peer.Send(message.data(), message.size(), NetPriority::High, NetReliability::ReliableOrdered, 0, to,
                              false));
}
} // namespace

// A player who connected with the password sends what only the kit, its NAT client, the relay proxy or the master
// server may say: connection events and refusals, pongs, NAT results, master-server answers (a host list, a row
// identifier, a redirect, a text), a relayed refusal. None of it is acted on: no player joins or leaves, the
// scripts hear of no failure, the master-server settings stay, no connection starts, nothing is logged as the
// master server's; and the player stays connected.
TEST(NetworkProbe, AConnectedPlayerCannotSpeakForTheKitOrTheMasterServer)
{
    GuardedServer guarded;
    auto* masterServer =
        static_cast<MasterServerInterface*>(Produce(ClassID(MasterServerInterface), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kMasterServerInterfaceSlot, masterServer);
    masterServer->SetMasterServerAddress(NetAddress::Loopback(9));

    std::vector<std::vector<uint8_t>> messages;
    for (int id = 0; id < 256; ++id)
        if (IsKitNotificationId(static_cast<uint8_t>(id)) || id == kNetIdDatabaseQueryReply ||
            id == kNetIdDatabaseUnknownTable || id == kNetIdDatabaseIncorrectPassword || id >= 137)
            for (bool stamped : {false, true})
                messages.push_back(Forged(static_cast<uint8_t>(id), stamped));
    DatabaseTable hosts;
    BitStream table;
    hosts.Write(table);
    messages.push_back(Forged(kNetIdDatabaseQueryReply, false, Bytes(table)));
    messages.push_back(Forged(NetworkManager::kMasterServerRowIdentifier, false, {0, 0, 3, 231}));
    BitStream redirect;
    guarded.ClientAddress().Write(redirect);
    guarded.ClientAddress().Write(redirect);
    messages.push_back(Forged(NetworkManager::kMasterServerRedirect, false, Bytes(redirect)));
    messages.push_back(Forged(NetworkManager::kMasterServerText, false, {0, 0, 0, 6, 'f', 'o', 'r', 'g', 'e', 'd'}));
    messages.push_back(Forged(NetworkManager::kRelayRefusal, false, {kNetIdInvalidPassword}));
    messages.push_back(Forged(kNetIdNatPunchthroughSucceeded, false, {1}));

    LogCapture log;
    int connections = guarded.server->GetPeer().NumberOfConnections();
    SendAll(guarded.client->GetPeer(), messages, guarded.ServerAddress());
    PumpFor({&guarded.server, &guarded.client}, 300);
    guarded.server.Run([&](NetworkManager&) { masterServer->NetworkUpdate(); });

    guarded.ExpectOnlyTheGoodClient("forged messages");
    for (const std::string& message : guarded.server.Messages())
        EXPECT_EQ(message.find("Fail"), std::string::npos) << message;
    EXPECT_EQ(masterServer->GetRowIdentifier(), -1);
    EXPECT_TRUE(masterServer->GetHostList().empty());
    EXPECT_EQ(masterServer->GetMasterServerAddress(), NetAddress::Loopback(9));
    EXPECT_EQ(guarded.server->GetPeer().NumberOfConnections(), connections) << "no connection was started";
    EXPECT_FALSE(log.Contains("Message from master server"));
    EXPECT_LE(CountLines(log, "Refused a master server"), 6) << "each sender and id is reported once";
    EXPECT_TRUE(guarded.CarriesState(4));

    SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
    DestroySingleObject(masterServer);
}

// A player asks for view ID batches without end: it holds a bounded number. Once it leaves, its batches are never
// handed out again: the next player's are new numbers, so a late state or call naming a view of the player who
// left reaches no object of the next one.
TEST(NetworkProbe, ViewIDBatchesAreBoundedPerPlayerAndNeverHandedOutAgain)
{
    GuardedServer guarded;
    BitStream request;
    NetRemoteCalls::WriteFrame(request, NetworkManager::kRequestViewIDBatchCall, BitStream(), nullptr, nullptr);
    LogCapture log;
    SendAll(guarded.client->GetPeer(), std::vector<std::vector<uint8_t>>(200, Bytes(request)), guarded.ServerAddress());
    NetworkViewIDAllocator& allocator = guarded.server->GetAllocator();
    EXPECT_TRUE(PumpUntil({&guarded.server, &guarded.client},
                          [&] { return guarded.client->GetAllocator().GetOwnBatches().size() == 64; }));
    PumpFor({&guarded.server, &guarded.client}, 100);
    EXPECT_EQ(allocator.CountBatchesOf(1), NetworkManager::kMaxViewIDBatchesPerPlayer);
    EXPECT_EQ(guarded.client->GetAllocator().GetOwnBatches().size(), 64u);
    EXPECT_EQ(CountLines(log, "Refused a view ID batch to player 1"), 1) << "reported once";

    guarded.client.Run([](NetworkManager& manager) { manager.Disconnect(200, true); });
    ASSERT_TRUE(PumpUntil({&guarded.server}, [&] { return guarded.server->GetPlayers().empty(); }));
    TestPeer next;
    next.ConnectTo(guarded.server, kPassword);
    ASSERT_TRUE(PumpUntil({&guarded.server, &next}, [&] { return next->IsClient(); }));
    EXPECT_EQ(next->GetAllocator().GetOwnBatches(), (std::vector<uint32_t>{64, 65})) << "new numbers";
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(0)), 1) << "still the batch of the player who left";
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(3200)), 2);

    // The next player's objects, on both sides, carry the first identifier of each of its batches.
    for (uint32_t id : {3200u, 3250u})
    {
        guarded.server.MakeView(NetworkViewID::Allocated(id), {"CallReceiver"});
        next.MakeView(NetworkViewID::Allocated(id), {"CallReceiver"});
    }
    // Calls and state naming the first and the last identifier the player who left held.
    std::vector<std::vector<uint8_t>> late;
    for (uint32_t id : {0u, 3199u})
    {
        late.push_back(JumpCall(0, 0, NetworkViewID::Allocated(id)));
        late.push_back(InitialState(NetworkViewID::Allocated(id)));
    }
    SendAll(next->GetPeer(), late, next.ServerAddress());
    PumpFor({&guarded.server, &next}, 300);
    EXPECT_EQ(DrainScriptLog(), "") << "no call ran";
    for (TestPeer* peer : {&guarded.server, &next})
        for (uint32_t id : {3200u, 3250u})
        {
            NetworkView* view = FindViewOf(*peer, NetworkViewID::Allocated(id));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(FindComponentOfClass<Transform>(view->GetGameObject())->GetLocalPosition().x, 0.0f) << id;
        }
    EXPECT_TRUE(log.Contains("Received state update for view id' AllocatedID: 0' but the NetworkView doesn't exist"));
}

// Through the relay proxy, one link introduces a client with one wrong password after another: past the
// allowance even the right one is refused as banned, and the refusals and the relayed messages of a client that
// is no player are each reported once, however many arrive.
TEST(NetworkProbe, RelayedGuessesAndRefusalsAreBoundedPerClient)
{
    LocalRelayProxy proxy;
    ASSERT_TRUE(proxy.Start(0, "127.0.0.1"));
    NetAddress proxyAddress = NetAddress::Loopback(proxy.GetPort());
    TestPeer server;
    server.Run(
        [&](NetworkManager& manager)
        {
            manager.SetUseProxy(true);
            manager.SetProxyAddress(proxyAddress);
            manager.SetIncomingPassword(kPassword);
        });
    server.StartServer();
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return server->GetRelayPort() != 0; }, [&] { proxy.Update(); }));

    NetPeer guesser;
    ASSERT_TRUE(guesser.Startup(1, 1, 0, "127.0.0.1"));
    ASSERT_TRUE(guesser.Connect("127.0.0.1", proxyAddress.port, ""));
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return guesser.IsConnected(proxyAddress); }, [&] { proxy.Update(); }));
    auto introduction = [&](const std::string& password)
    {
        BitStream init;
        init.Write(static_cast<uint8_t>(NetworkManager::kProxiedClientInit));
        init.Write(static_cast<int32_t>(1));
        NetAddress::Loopback(server->GetPeer().GetListeningPort()).Write(init);
        WriteRelayPassword(init, password);
        init.Write(false);
        init.Write(static_cast<int32_t>(1));
        return Bytes(init);
    };
    std::vector<std::vector<uint8_t>> guesses;
    for (int i = 0; i < 40; ++i)
        guesses.push_back(introduction("guess " + std::to_string(i)));
    guesses.push_back(introduction(kPassword));
    LogCapture log;
    SendAll(guesser, guesses, proxyAddress);
    std::vector<uint8_t> refusals;
    ASSERT_TRUE(PumpUntil(
        {&server},
        [&]
        {
            while (std::unique_ptr<NetPacket> packet = guesser.Receive())
                if (packet->Id() == NetworkManager::kRelayRefusal && packet->Length() == 2)
                    refusals.push_back(packet->data[1]);
            return refusals.size() == guesses.size();
        },
        [&] { proxy.Update(); }));
    std::vector<uint8_t> expected(guesses.size(), kNetIdConnectionBanned);
    std::fill_n(expected.begin(), NetPeer::kMaxPasswordFailures, kNetIdInvalidPassword);
    EXPECT_EQ(refusals, expected);
    EXPECT_TRUE(server->GetPlayers().empty());
    EXPECT_EQ(CountLines(log, "Refused the proxied client"), 2) << "once as wrong, once as banned";

    // Registered at the proxy but no player: its messages are refused, and reported once.
    std::vector<std::vector<uint8_t>> strays(500, {NetworkManager::kRemoveRPCs, 0, 0, 0, 0});
    SendAll(guesser, strays, proxyAddress);
    PumpFor({&server}, 300, [&] { proxy.Update(); });
    EXPECT_EQ(CountLines(log, "Refused relayed message 130"), 1);
    EXPECT_TRUE(server->GetPlayers().empty());
}

// A player's faulty messages repeated as fast as its link carries (calls of names no script has, calls, state and
// destructions of a view that is not theirs, malformed calls): each kind reported once per sender.
TEST(NetworkProbe, RepeatedFaultsOfAPlayerAreReportedOncePerSender)
{
    const NetworkViewID missing = NetworkViewID::Scene(77, 0);
    BitStream unknownName, missingViewCall, malformedCall, missingViewDestroy, missingViewState;
    NetRemoteCalls::WriteFrame(unknownName, "NoSuchCall", CallPayload(kView, 0), nullptr, nullptr);
    BitStream jumpOnMissing = CallPayload(missing, 0);
    jumpOnMissing.Write(static_cast<int32_t>(7));
    NetRemoteCalls::WriteFrame(missingViewCall, "Jump", jumpOnMissing, nullptr, nullptr);
    NetRemoteCalls::WriteFrame(malformedCall, "Jump", BitStream(), nullptr, nullptr);
    BitStream destroyPayload;
    WriteViewID(missing, destroyPayload);
    NetRemoteCalls::WriteFrame(missingViewDestroy, NetworkManager::kDestroyCall, destroyPayload, nullptr, nullptr);
    missingViewState.Write(static_cast<uint8_t>(NetworkManager::kStateUpdate));
    WriteViewID(missing, missingViewState);
    struct Case
    {
        const BitStream& message;
        const char* report;
    };
    const Case kCases[] = {
        {unknownName, "Remote call 'NoSuchCall' is not registered"},
        {missingViewCall, "Could't invoke RPC function 'Jump'"},
        {malformedCall, "Malformed RPC 'Jump'"},
        {missingViewDestroy, "was refused: the sender does not own the view"},
        {missingViewState, "but the NetworkView doesn't exist"},
    };
    for (const Case& c : kCases)
    {
        GuardedServer guarded;
        LogCapture log;
        SendAll(guarded.client->GetPeer(), std::vector<std::vector<uint8_t>>(1000, Bytes(c.message)),
                guarded.ServerAddress());
        PumpFor({&guarded.server, &guarded.client}, 500);
        EXPECT_EQ(CountLines(log, c.report), 1) << c.report;
        EXPECT_EQ(CountLines(log, "not found during lookup"), 0) << c.report;
        guarded.ExpectOnlyTheGoodClient(c.report);
    }
}

// A connected system's tiny messages as fast as its link carries, many to a datagram, together with a flood of
// datagrams outside any connection (junk, the kit's own unconnected forms, connection requests). The flood makes
// the server lose datagrams, and its transport keeps a channel's later messages waiting for a lost reliable one;
// here the system never sends that one, so that it is surely lost. The kit holds a bounded number of messages
// for the server, whose frames keep taking them, drops the link whose messages wait in too great a number, and
// the server's memory stays flat.
TEST(NetworkProbe, ConnectedAndUnconnectedFloodsTogetherLeaveTheMemoryFlat)
{
    // The floods pause now and then, so that the server still reads most datagrams: a flood that keeps its socket
    // full drops the good client's datagrams as well, whatever the server does.
    auto pauseNowAndThen = [](uint8_t sent)
    {
        if (sent % 4 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    };
    GuardedServer guarded;
    NetAddress server = guarded.ServerAddress();
    RawTransportClient insider;
    ASSERT_TRUE(insider.Connect(server, kPassword));
    NetAddress insiderAddress = insider.GetAddress();
    PumpFor({&guarded.server, &guarded.client}, 100);
    ASSERT_TRUE(guarded.server->GetPeer().IsConnected(insiderAddress));
    size_t heapBefore = LiveHeapBytes();

    std::atomic<bool> flooding{true};
    std::atomic<int> datagrams{0};
    auto floodJunk = [&]
    {
        int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = server.binaryAddress;
        to.sin_port = htons(server.port);
        std::vector<uint8_t> datagram(1024, 1);
        while (flooding)
        {
            datagram[0] = static_cast<uint8_t>(datagrams.fetch_add(1));
            sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
            pauseNowAndThen(datagram[0]);
        }
        close(socket);
    };
    auto floodKitForms = [&]
    {
        NetPeer stranger;
        HandshakeFlooder flooder;
        if (!stranger.Startup(1, 1, 0, "127.0.0.1"))
            return;
        const uint8_t data[] = {200, 1, 2, 3};
        while (flooding)
        {
            stranger.SendRawDatagram(data, sizeof(data), server);
            stranger.Ping("127.0.0.1", server.port);
            flooder.SendConnectRequest(server);
            pauseNowAndThen(static_cast<uint8_t>(datagrams += 3));
        }
    };
    std::vector<std::thread> unconnected;
    unconnected.emplace_back(floodJunk);
    unconnected.emplace_back(floodJunk);
    unconnected.emplace_back(floodKitForms);

    // Half of the messages arrive as they come, half wait behind the lost one, until the server drops the link.
    const std::vector<uint8_t> tiny = {140};
    constexpr int kMessages = 200000;
    int sent = 0;
    size_t mostQueued = 0;
    bool linked = true;
    while (sent < kMessages && linked)
    {
        linked = insider.Send(tiny, 1000, false) && insider.Send(tiny, 1000, true);
        sent += 2000;
        mostQueued = std::max(mostQueued, guarded.server->GetPeer().GetQueuedMessageCount());
        guarded.server.Update();
        guarded.client.Update();
    }
    bool dropped = PumpUntil({&guarded.server, &guarded.client},
                             [&] { return !guarded.server->GetPeer().IsConnected(insiderAddress); });
    flooding = false;
    for (std::thread& thread : unconnected)
        thread.join();
    EXPECT_GT(datagrams.load(), 1000) << "the datagram flood ran";
    EXPECT_GT(sent, 20000) << "the connected flood ran";
    EXPECT_TRUE(dropped) << "the link whose messages wait behind a lost one";

    PumpFor({&guarded.server, &guarded.client}, 100);
    EXPECT_LE(mostQueued, (16u << 20) / 128 + 256) << "what the kit holds for the server is bounded";
    EXPECT_LT(LiveHeapBytes(), heapBefore + (8u << 20)) << "the server's memory grew with the floods";
    guarded.ExpectOnlyTheGoodClient("the floods");
    EXPECT_TRUE(guarded.CarriesState(6));
}
