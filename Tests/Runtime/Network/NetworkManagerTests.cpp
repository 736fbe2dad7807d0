/*
 * These tests drive NetworkManager peers over loopback. TestPeer wraps a manager, and StartServer
 * or ConnectTo begins a session. PumpUntil runs the listed peers' frames until a condition holds,
 * so each assertion after it sees the state a handshake leaves. Script callbacks are recorded as
 * strings with their code and read through Heard and Messages, while LogCapture collects log
 * lines. Other cases skip the transport and hand packets built by MakePacket and ServerInit
 * straight to HandlePacket, to check which senders and message shapes are accepted, refused with a
 * log line, or dropped.
 */
#include <gtest/gtest.h>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/LocalRelayProxy.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Copies only the bytes the stream used, so the packet has exactly the written length; the sender
// address is what the manager checks the message against.
NetPacket MakePacket(const BitStream& stream, const NetAddress& sender)
{
    NetPacket packet;
    packet.data.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    packet.systemAddress = sender;
    return packet;
}

// Raw-byte form for messages that are just an id and a few bytes, such as
// {kNetIdConnectionAccepted}, with no BitStream writing needed.
NetPacket MakePacket(std::initializer_list<uint8_t> bytes, const NetAddress& sender)
{
    NetPacket packet;
    packet.data = bytes;
    packet.systemAddress = sender;
    return packet;
}

// Field order: id, an int32 1, the server's player ID, the receiver's own ID, the batch size, the
// batch count, then each batch. ServerInit(0, 1, 50, {0, 1}) writes the id, six int32 fields and
// two batch fields.
BitStream ServerInit(int serverID, int ownID, int batchSize, std::initializer_list<int32_t> batches)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(NetworkManager::kServerInit));
    stream.Write(static_cast<int32_t>(1));
    stream.Write(static_cast<int32_t>(serverID));
    stream.Write(static_cast<int32_t>(ownID));
    stream.Write(static_cast<int32_t>(batchSize));
    // The count always comes from the list itself, so a count that disagrees with the data needs a
    // truncated stream, as the refusal test builds.
    stream.Write(static_cast<int32_t>(batches.size()));
    for (int32_t batch : batches)
        stream.Write(batch);
    return stream;
}
} // namespace

TEST(NetworkManager, AServerAndTwoClientsConnectGetPlayersAndIDsAndLeaveCleanly)
{
    TestPeer server, first, second;
    server.StartServer();
    EXPECT_TRUE(server.Heard("OnServerInitialized 0"));
    first.ConnectTo(server);
    // ASSERT rather than EXPECT, because the checks below index into player lists and batches that
    // exist only after the handshake.
    ASSERT_TRUE(PumpUntil({&server, &first}, [&] { return first->IsClient(); }));
    second.ConnectTo(server);
    ASSERT_TRUE(PumpUntil({&server, &first, &second}, [&] { return second->IsClient(); }));

    EXPECT_EQ(first->GetPlayerID(), 1);
    EXPECT_EQ(second->GetPlayerID(), 2);
    // Batches are handed out in connection order, two per client: player 1 gets 0 and 1, player 2
    // gets 2 and 3.
    EXPECT_EQ(first->GetAllocator().GetOwnBatches(), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(second->GetAllocator().GetOwnBatches(), (std::vector<uint32_t>{2, 3}));
    // Identifier 149 lies in one of player 2's batches. The first client, which holds only its own
    // batches, attributes it to the server's ID 0, while the server, which hands batches out,
    // knows the owner is 2.
    EXPECT_EQ(second->GetAllocator().FindOwner(NetworkViewID::Allocated(149)), 2);
    EXPECT_EQ(first->GetAllocator().FindOwner(NetworkViewID::Allocated(149)), 0);
    EXPECT_EQ(server->GetAllocator().FindOwner(NetworkViewID::Allocated(149)), 2);
    ASSERT_EQ(server->GetPlayers().size(), 2u);
    // Scope indices start at 0 and follow connection order, separately from player IDs, which
    // start at 1.
    EXPECT_EQ(server->GetPlayers()[0].scopeIndex, 0);
    EXPECT_EQ(server->GetPlayers()[1].scopeIndex, 1);
    EXPECT_EQ(server.Messages(),
              (std::vector<std::string>{"OnServerInitialized 0", "OnPlayerConnected 1", "OnPlayerConnected 2"}));
    EXPECT_EQ(first.Messages(), std::vector<std::string>{"OnConnectedToServer"});
    ASSERT_EQ(first->GetPlayers().size(), 1u);
    // A client's player list holds only the server, whose player ID is 0.
    EXPECT_EQ(first->GetPlayers()[0].playerID, 0);

    first.Run([](NetworkManager& manager) { manager.Disconnect(200, true); });
    // Checked straight after Run, with no pump: the disconnecting client's scripts are told at
    // once, with code 19.
    EXPECT_TRUE(first.Heard("OnDisconnectedFromServer 19"));
    // The first client is left out of the pump because it has already gone.
    ASSERT_TRUE(PumpUntil({&server, &second}, [&] { return server->GetPlayers().size() == 1; }));
    EXPECT_TRUE(server.Heard("OnPlayerDisconnected 1"));
    EXPECT_EQ(server->GetPlayers()[0].playerID, 2);

    // The freed scope index and the next player ID: IDs never go back.
    TestPeer third;
    third.ConnectTo(server);
    ASSERT_TRUE(PumpUntil({&server, &second, &third}, [&] { return third->IsClient(); }));
    EXPECT_EQ(third->GetPlayerID(), 3);
    // The third player sits at list index 1, after player 2, yet takes scope index 0, the one
    // player 1 freed.
    EXPECT_EQ(server->GetPlayers()[1].scopeIndex, 0);

    server.Run([](NetworkManager& manager) { manager.Disconnect(200, true); });
    ASSERT_TRUE(PumpUntil({&second, &third}, [&] { return !second->IsClient() && !third->IsClient(); }));
    EXPECT_TRUE(second.Heard("OnDisconnectedFromServer 19"));
    // Once the server itself disconnects, every scope index is released and the peer type returns
    // to disconnected.
    EXPECT_EQ(server->GetScopeIndexCount(), 0);
    EXPECT_EQ(server->GetPeerType(), NetworkManager::kDisconnected);
}

TEST(NetworkManager, RefusalsReachTheScriptsAsTheirCodes)
{
    TestPeer full, guarded, banning;
    // This server admits one client; the second is refused with code 18, as the pump below
    // expects.
    full.StartServer(1);
    guarded.Run([](NetworkManager& manager) { manager.SetIncomingPassword("opensesame"); });
    guarded.StartServer();
    banning.StartServer();
    // The ban is on the transport peer, so the refusal arrives as a kit notification that the
    // manager maps to code 22.
    banning->GetPeer().AddToBanList("127.0.0.1");

    TestPeer admitted, turnedAway, wrongPassword, banned;
    admitted.ConnectTo(full);
    ASSERT_TRUE(PumpUntil({&full, &admitted}, [&] { return admitted->IsClient(); }));
    turnedAway.ConnectTo(full);
    wrongPassword.ConnectTo(guarded, "guess");
    banned.ConnectTo(banning);
    LogCapture log;
    ASSERT_TRUE(PumpUntil({&full, &guarded, &banning, &turnedAway, &wrongPassword, &banned},
                          [&]
                          {
                              return turnedAway.Heard("OnFailedToConnect 18") &&
                                     wrongPassword.Heard("OnFailedToConnect 23") &&
                                     banned.Heard("OnFailedToConnect 22");
                          }));
    EXPECT_TRUE(log.Contains("The system we attempted to connect to is not accepting new connections."));
    EXPECT_TRUE(log.Contains("The remote system is using a password and has refused our connection"));
    EXPECT_TRUE(log.Contains("We are banned from the system we attempted to connect to."));
    // The password handed to SetIncomingPassword must never reach the console.
    EXPECT_FALSE(log.Console().find("opensesame") != std::string::npos);

    // No peer of this kit sends 21 (it offers no key exchange); a peer that does is reported all the same.
    TestPeer client;
    client.Run(
        [](NetworkManager& manager)
        {
            // Fed directly, from an address with no connection: the two ids reach the scripts as
            // codes 21 and 15, in arrival order, and the failed attempt is logged with the
            // sender's address.
            manager.HandlePacket(MakePacket({kNetIdPublicKeyMismatch}, NetAddress::Loopback(1)));
            manager.HandlePacket(MakePacket({kNetIdConnectionAttemptFailed}, NetAddress::Loopback(1)));
        });
    EXPECT_EQ(client.Messages(), (std::vector<std::string>{"OnFailedToConnect 21", "OnFailedToConnect 15"}));
    EXPECT_TRUE(log.Contains("The connection request to 127.0.0.1:1 failed."));
}

TEST(NetworkManager, ShortTimestampedAndUnknownMessagesAreReportedAndDropped)
{
    TestPeer peer;
    LogCapture log;
    peer.Run(
        [](NetworkManager& manager)
        {
            // HandlePacket returns true for all three packets, although none is acted on. Two
            // produce an "Unhandled message" line, and the one-byte {1} produces none, as the
            // count of 2 shows.
            EXPECT_TRUE(manager.HandlePacket(MakePacket({27, 0, 0, 0, 0, 0, 0, 0, 1}, NetAddress::Loopback(7))));
            EXPECT_TRUE(manager.HandlePacket(MakePacket({150}, NetAddress::Loopback(7))));
            EXPECT_TRUE(manager.HandlePacket(MakePacket({1}, NetAddress::Loopback(7))));
        });
    EXPECT_TRUE(log.Contains("Unhandled message 27 from 127.0.0.1:7"));
    EXPECT_TRUE(log.Contains("Unhandled message 150 from 127.0.0.1:7"));
    EXPECT_EQ(log.Count(), 2u);
}

TEST(NetworkManager, AConnectedClientRefusesASecondServerInit)
{
    TestPeer server, client;
    server.StartServer();
    client.ConnectTo(server);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client->IsClient(); }));
    // The client's only player entry is the server, so this is the server's address.
    NetAddress serverAddress = client->GetPlayers()[0].address;

    LogCapture log;
    // Even from the real server's address, a second init is refused, and the client's ID, players
    // and batches stay as they were.
    client.Run([&](NetworkManager& manager)
               { manager.HandlePacket(MakePacket(ServerInit(0, 9, 50, {40}), serverAddress)); });
    EXPECT_TRUE(log.Contains("Refused a server initialisation from"));
    EXPECT_EQ(client->GetPlayerID(), 1);
    EXPECT_EQ(client->GetPlayers().size(), 1u);
    EXPECT_EQ(client->GetAllocator().GetOwnBatches(), (std::vector<uint32_t>{0, 1}));

    // Nor does a server take one, or register the same client twice.
    server.Run(
        [&](NetworkManager& manager)
        {
            // A server given a server init stays a server, and a client init from a registered
            // player adds no second entry.
            manager.HandlePacket(MakePacket(ServerInit(0, 9, 50, {40}), manager.GetPlayers()[0].address));
            BitStream init;
            init.Write(static_cast<uint8_t>(NetworkManager::kClientInit));
            init.Write(static_cast<int32_t>(1));
            manager.HandlePacket(MakePacket(init, manager.GetPlayers()[0].address));
        });
    EXPECT_TRUE(server->IsServer());
    EXPECT_EQ(server->GetPlayers().size(), 1u);
    EXPECT_TRUE(log.Contains("it is already a connected player"));
}

TEST(NetworkManager, ServerInitsThatCannotBeTrustedAreRefused)
{
    struct Case
    {
        BitStream message;
        const char* error;
    };
    // The full two-batch init with its last two bytes cut off, so the final batch field is
    // incomplete.
    BitStream cut = ServerInit(0, 1, 50, {0, 1});
    Case cases[] = {
        {ServerInit(0, 1, 0, {0}), "Malformed server initialisation"},  // batch size 0
        {ServerInit(0, 1, 50, {}), ""},                                 // no batches: accepted
        {ServerInit(0, 1, 50, {-1}), "which the network cannot carry"}, // negative batch
        {BitStream(cut.GetData(), cut.GetNumberOfBytesUsed() - 2), "Malformed server initialisation"},
    };
    for (Case& c : cases)
    {
        // A fresh peer and log for each case, so one case's reports and state cannot satisfy the
        // next.
        TestPeer client;
        LogCapture log;
        NetAddress server = NetAddress::Loopback(9);
        client.Run(
            [&](NetworkManager& manager)
            {
                // Connect aims at port 9, where nothing answers, so the handshake is simulated by
                // the packets below.
                manager.GetPeer().Startup(1, 1, 0, "127.0.0.1");
                manager.Connect("127.0.0.1", 9, "");
                manager.HandlePacket(MakePacket(c.message, server)); // not the server it asked: refused
                EXPECT_FALSE(manager.IsClient());
                // Pretend the handshake got as far as the init request.
                manager.HandlePacket(MakePacket({kNetIdConnectionAccepted}, server));
                manager.HandlePacket(MakePacket(c.message, server));
            });
        // An empty error string marks the case that must be accepted and leave the peer a client.
        if (*c.error)
            EXPECT_TRUE(log.Contains(c.error)) << c.error;
        else
            EXPECT_TRUE(client->IsClient());
    }
}

TEST(NetworkManager, RelayedMessagesAreTakenOnlyFromTheProxy)
{
    TestPeer server;
    server.StartServer();
    BitStream relayed;
    relayed.Write(static_cast<uint8_t>(NetworkManager::kRelayedMessage));
    NetAddress::Loopback(4000).Write(relayed);
    relayed.Write(static_cast<uint8_t>(NetworkManager::kClientInit));
    relayed.Write(static_cast<int32_t>(1));
    relayed.Write(static_cast<int32_t>(1));

    LogCapture log;
    server.Run(
        [&](NetworkManager& manager)
        {
            // No proxy is configured yet, so any relayed message is refused.
            manager.HandlePacket(MakePacket(relayed, NetAddress::Loopback(5000)));
            manager.SetUseProxy(true);
            manager.SetProxyAddress(NetAddress::Loopback(6000));
            // With a proxy at 6000, a relayed message from 5000 is still refused: only the proxy's
            // own address is taken.
            manager.HandlePacket(MakePacket(relayed, NetAddress::Loopback(5000)));
            // A relay answer from a sender that is not the proxy is refused, and the relay port
            // stays 0.
            manager.HandlePacket(
                MakePacket({NetworkManager::kProxyRelay, 0, 0, 0, 1, 0x10, 0}, NetAddress::Loopback(5000)));
        });
    EXPECT_TRUE(server->GetPlayers().empty());
    EXPECT_TRUE(log.Contains("Refused a relayed message from 127.0.0.1:5000"));
    EXPECT_TRUE(log.Contains("Refused a relay answer from 127.0.0.1:5000"));
    EXPECT_EQ(server->GetRelayPort(), 0);
    EXPECT_EQ(server.Messages(), std::vector<std::string>{"OnServerInitialized 0"});

    // From the proxy, the message is accepted. The player is registered under the address inside
    // the message (4000), not under the proxy's, and is flagged relayed.
    server.Run([&](NetworkManager& manager) { manager.HandlePacket(MakePacket(relayed, NetAddress::Loopback(6000))); });
    ASSERT_EQ(server->GetPlayers().size(), 1u);
    EXPECT_TRUE(server->GetPlayers()[0].relayed);
    EXPECT_EQ(server->GetPlayers()[0].address, NetAddress::Loopback(4000));
}

TEST(NetworkManager, AClientConnectsThroughTheRelayProxy)
{
    LocalRelayProxy proxy;
    // The proxy's port is not fixed; it is read back with GetPort.
    ASSERT_TRUE(proxy.Start(0, "127.0.0.1"));
    NetAddress proxyAddress = NetAddress::Loopback(proxy.GetPort());
    TestPeer server, client;
    server.Run(
        [&](NetworkManager& manager)
        {
            manager.SetDebugLevel(2);
            manager.SetUseProxy(true);
            manager.SetProxyAddress(proxyAddress);
            manager.SetIncomingPassword("swordfish");
        });
    server.StartServer();
    // The third callable runs on each pump step so the proxy forwards traffic. The server is ready
    // once the proxy has handed it a relay port.
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return server->GetRelayPort() != 0; }, [&] { proxy.Update(); }));
    // Through a proxy, the scripts hear -2 rather than the 0 seen for a direct server.
    EXPECT_TRUE(server.Heard("OnServerInitialized -2"));

    LogCapture log;
    client.Run(
        [&](NetworkManager& manager)
        {
            manager.SetDebugLevel(2);
            manager.SetUseProxy(true);
            manager.SetProxyAddress(proxyAddress);
        });
    client.ConnectTo(server, "swordfish");
    ASSERT_TRUE(PumpUntil(
        {&server, &client}, [&] { return client->IsClient(); }, [&] { proxy.Update(); }));
    EXPECT_EQ(client->GetPlayerID(), 1);
    // A proxied client records the proxy, not the server, as its server address.
    EXPECT_EQ(client->GetServerAddress(), proxyAddress);
    ASSERT_EQ(server->GetPlayers().size(), 1u);
    EXPECT_TRUE(server->GetPlayers()[0].relayed);
    EXPECT_TRUE(server.Heard("OnPlayerConnected 1"));
    EXPECT_TRUE(log.Contains("relayed through proxy"));
    EXPECT_EQ(log.Console().find("swordfish"), std::string::npos) << "the password is never logged";

    // State both ways through the proxy: the server's view, and the client's own (its batch 0).
    for (NetworkViewID id : {NetworkViewID::Scene(9, 0), NetworkViewID::Allocated(3)})
    {
        NetworkView& serverView = server.MakeView(id);
        NetworkView& clientView = client.MakeView(id);
        // The scene view is moved on the server and the allocated one on the client that owns it;
        // the other side must follow.
        NetworkView& moved = id.IsScene() ? serverView : clientView;
        NetworkView& follower = id.IsScene() ? clientView : serverView;
        FindComponentOfClass<Transform>(moved.GetGameObject())->SetLocalPosition(Vector3f(4, 4, 4));
        Transform& followed = *FindComponentOfClass<Transform>(follower.GetGameObject());
        EXPECT_TRUE(PumpUntil(
            {&server, &client}, [&] { return followed.GetLocalPosition() == Vector3f(4, 4, 4); },
            [&] { proxy.Update(); }))
            << ViewIDToString(id);
    }

    client.Run([](NetworkManager& manager) { manager.Disconnect(200, true); });
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return server->GetPlayers().empty(); }, [&] { proxy.Update(); }));
    EXPECT_TRUE(server.Heard("OnPlayerDisconnected 1"));
}

TEST(NetworkManager, AProxiedClientNeedsTheServersPasswordToo)
{
    LocalRelayProxy proxy;
    ASSERT_TRUE(proxy.Start(0, "127.0.0.1"));
    NetAddress proxyAddress = NetAddress::Loopback(proxy.GetPort());
    auto useProxy = [&](NetworkManager& manager)
    {
        manager.SetUseProxy(true);
        manager.SetProxyAddress(proxyAddress);
    };
    TestPeer server;
    server.Run(useProxy);
    // The password is set directly on the manager after the proxy settings; either way, it must be
    // in place before StartServer.
    server->SetIncomingPassword("swordfish");
    server.StartServer();
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return server->GetRelayPort() != 0; }, [&] { proxy.Update(); }));

    LogCapture log;
    // An empty password, a prefix and a longer string: each must be refused with code 23 and
    // register no player.
    for (const char* password : {"", "swordfis", "swordfish!"})
    {
        TestPeer client;
        client.Run(useProxy);
        client.ConnectTo(server, password);
        EXPECT_TRUE(PumpUntil(
            {&server, &client}, [&] { return client.Heard("OnFailedToConnect 23"); }, [&] { proxy.Update(); }))
            << "password '" << password << "'";
        EXPECT_FALSE(client->IsClient());
        EXPECT_TRUE(server->GetPlayers().empty());
    }
    EXPECT_TRUE(log.Contains("The remote system is using a password and has refused our connection"));
    EXPECT_TRUE(log.Contains("Refused the proxied client"));
    EXPECT_EQ(log.Console().find("swordfish"), std::string::npos) << "the password is never logged";
    // No guess, however close, ever made a player.
    EXPECT_FALSE(server.Heard("OnPlayerConnected 1"));
}

TEST(NetworkManager, TheQuitHookRunsOnlyWhenTheApplicationQuits)
{
    TestPeer server;
    server.StartServer();
    // ApplicationQuit is called, yet the server keeps running.
    server.Run([](NetworkManager& manager) { manager.ApplicationQuit(); });
    EXPECT_TRUE(server->IsServer()) << "no input manager with its quit flag: not quitting";
}
