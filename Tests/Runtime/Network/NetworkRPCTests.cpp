/*
 * Exercises remote calls between a server and two clients: each test builds a call payload for one
 * scene view, sends it through the client's peer or feeds it straight into the server, pumps every
 * peer while collecting script output, and checks which peers ran the call and what the server
 * kept in its RPC buffer. CallJump writes the payload layout the server expects for Jump.
 * CallingGame gives all three peers the same view with a CallReceiver script and clears setup
 * output, so each test's collected lines begin empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Every test calls this one view; its first number shows up as "view 2" in the script output.
const NetworkViewID kView = NetworkViewID::Scene(2, 0);

// True when the exact line was collected anywhere, in any order.
bool Sees(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A client's call of Jump(height) with the mode.
void CallJump(TestPeer& client, int mode, int height, int target = -1)
{
    // Layout: the CallPayload header for the view and mode, then an optional target, then the
    // height. With mode 3 the target comes as a bool followed by the int only when the bool is
    // true, so CallJump(c, 3, 7, 2) writes true, 2, 7.
    BitStream payload = CallPayload(kView, mode);
    if ((mode & 3) == 3)
    {
        payload.Write(target >= 0);
        if (target >= 0)
            payload.Write(static_cast<int32_t>(target));
    }
    // The height is always last, so the receiver reads it after any target.
    payload.Write(static_cast<int32_t>(height));
    // The send time goes with the call; it is taken just before sending.
    uint64_t now = GetNetTime();
    // ASSERT_TRUE here only ends this helper, not the calling test, when the send fails.
    ASSERT_TRUE(client->GetPeer().RemoteCall("Jump", payload, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                             client.ServerAddress(), false, &now));
}

// Every peer has the view with the call receiver.
struct CallingGame : ConnectedPeers
{
    // The server and both clients get the view before any call, so a call can reach a receiver on
    // every peer.
    CallingGame()
    {
        for (TestPeer* peer : {&server, &first, &second})
            peer->MakeView(kView, {"CallReceiver"});
        // Discards output from creating the views, so the tests count only call output.
        DrainScriptLog();
    }
    bool PumpLog(std::vector<std::string>& lines, const std::function<bool()>& condition)
    {
        // Pumps all three peers until the condition holds, adding each script line to lines.
        return PumpLogUntil({&server, &first, &second}, lines, condition);
    }
};
} // namespace

// Mode 1 and mode 2 calls reach the server and the other client but never run at the sender. Mode
// 0 runs only at the server, and mode 3 runs only at the named player.
TEST(NetworkRPC, RelayedCallsRunEverywhereButAtTheirSender)
{
    CallingGame game;
    std::vector<std::string> lines;
    CallJump(game.first, 1, 5);
    ASSERT_TRUE(game.PumpLog(lines, [&] { return lines.size() >= 2; }));
    // Two lines arrive before the check. The extra 200 ms of pumping lets a third line, such as
    // one at the sender, turn up so the size check can catch it.
    auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    game.PumpLog(lines, [&] { return std::chrono::steady_clock::now() >= settled; }); // nothing more comes
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Sees(lines, "Jump 5 from 1 view 2")) << "the server runs it, from player 1";
    EXPECT_TRUE(Sees(lines, "Jump 5 from 0 view 2")) << "the other client gets it through the server";

    lines.clear();
    CallJump(game.second, 2, 4);
    ASSERT_TRUE(game.PumpLog(lines, [&] { return lines.size() >= 2; }));
    EXPECT_TRUE(Sees(lines, "Jump 4 from 2 view 2"));
    EXPECT_TRUE(Sees(lines, "Jump 4 from 0 view 2"));

    lines.clear();
    // Both calls go from the same client in one ordered reliable stream, so the server's line
    // comes before the relayed one and the vector can be compared exactly.
    CallJump(game.first, 0, 6);    // the server alone
    CallJump(game.first, 3, 7, 2); // player 2 alone, relayed by the server
    ASSERT_TRUE(game.PumpLog(lines, [&] { return lines.size() >= 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"Jump 6 from 1 view 2", "Jump 7 from 0 view 2"}));
    // None of these modes buffers, so the server keeps nothing to replay.
    EXPECT_TRUE(game.server->GetRPCBuffer().empty());
}

// Mode 6 calls run now and are kept by the server. A player who connects later gets them replayed
// in order, after its connection message.
TEST(NetworkRPC, BufferedCallsReachLaterPlayersAndCanBeRemoved)
{
    CallingGame game;
    std::vector<std::string> lines;
    CallJump(game.first, 6, 8);
    CallJump(game.second, 6, 9);
    // Each call gives two lines (server plus the other client), so four lines and two buffer
    // entries mean both are handled.
    ASSERT_TRUE(game.PumpLog(lines, [&] { return game.server->GetRPCBuffer().size() == 2 && lines.size() >= 4; }));

    TestPeer late;
    // ConnectionListener comes before CallReceiver, so the connection message is logged ahead of
    // the replayed calls.
    late.MakeView(kView, {"ConnectionListener", "CallReceiver"});
    lines.clear();
    late.ConnectTo(game.server);
    ASSERT_TRUE(PumpLogUntil({&game.server, &late}, lines, [&] { return lines.size() >= 3; }));
    // Replayed calls come from the server, so their sender shows as 0 and not as the player who
    // first made them.
    EXPECT_EQ(lines, (std::vector<std::string>{"OnConnectedToServer", "Jump 8 from 0 view 2", "Jump 9 from 0 view 2"}));

    // A client can take back only its own buffered calls.
    LogCapture log;
    // Player 2 asks to remove player 1's calls; the server refuses and logs it.
    game.second.Run([](NetworkManager& manager) { manager.RemoveRPCs(1, NetworkViewID(), ~0u); });
    ASSERT_TRUE(game.Pump([&] { return log.Contains("Refused to remove buffered RPCs of player 1"); }));
    // With -1 from a client, only that client's own entry goes, leaving the one from player 1.
    game.second.Run([](NetworkManager& manager) { manager.RemoveRPCs(-1, NetworkViewID(), ~0u); });
    ASSERT_TRUE(game.Pump([&] { return game.server->GetRPCBuffer().size() == 1; }));
    EXPECT_EQ(game.server->GetRPCBuffer()[0].senderID, 1);

    // Run on the server, -1 also removes the other player's entry. The check follows at once with
    // no pumping, so this removal takes effect within Run.
    game.server.Run([](NetworkManager& manager) { manager.RemoveRPCs(-1, NetworkViewID(), ~0u); });
    EXPECT_TRUE(game.server->GetRPCBuffer().empty());
}

// The view has two receivers. Jump must log once, from CallReceiver alone, while Fail produces
// SecondReceiver's line and a logged failure for the first script.
TEST(NetworkRPC, OnlyTheFirstScriptThatTakesTheCallRunsIt)
{
    TestPeer server;
    server.StartServer();
    server.MakeView(kView, {"CallReceiver", "SecondReceiver"});
    TestPeer client;
    client.ConnectTo(server);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client->IsClient(); }));
    std::vector<std::string> lines;
    CallJump(client, 0, 1);
    BitStream fail = CallPayload(kView, 0);
    fail.Write(static_cast<int32_t>(2));
    uint64_t now = GetNetTime();
    LogCapture log;
    client->GetPeer().RemoteCall("Fail", fail, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                 client.ServerAddress(), false, &now);
    ASSERT_TRUE(PumpLogUntil({&server, &client}, lines, [&] { return lines.size() >= 2; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"Jump 1 from 1 view 2", "second Fail 2"}));
    EXPECT_TRUE(log.Contains("the call failed")) << "the first script's exception is logged";
}

// UnmarkedReceiver comes first on the view, so each call first meets a script whose method is not
// marked for RPC and is logged for it.
TEST(NetworkRPC, ArgumentsOfEveryKindAndDamagedOnesAreChecked)
{
    TestPeer server;
    server.StartServer();
    server.MakeView(kView, {"UnmarkedReceiver", "CallReceiver"});
    TestPeer client;
    client.ConnectTo(server);
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client->IsClient(); }));
    auto call = [&](const char* name, const BitStream& payload)
    {
        uint64_t now = GetNetTime();
        client->GetPeer().RemoteCall(name, payload, NetPriority::High, NetReliability::ReliableOrdered, 0,
                                     client.ServerAddress(), false, &now);
    };

    // One well-formed Describe call: bool, float, compressed string, seven floats, int, view ID,
    // then a byte count of 3 and three bytes. The expected line lists the values the receiver
    // formats from these, ending with the byte count and last byte as "3:250".
    BitStream describe = CallPayload(kView, 0);
    describe.Write(true);
    describe.Write(1.5f);
    describe.WriteCompressedString("hello");
    for (float value : {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        describe.Write(value);
    describe.Write(static_cast<int32_t>(4));
    WriteViewID(NetworkViewID::Allocated(77), describe);
    describe.Write(static_cast<int32_t>(3));
    for (uint8_t byte : {1, 2, 250})
        describe.Write(byte);
    call("Describe", describe);

    // Same layout with an empty view ID, but the byte array announces far more bytes than the
    // payload holds. The server must reject it and run nothing.
    BitStream hugeArray = CallPayload(kView, 0);
    hugeArray.Write(true);
    hugeArray.Write(1.5f);
    hugeArray.WriteCompressedString("x");
    for (int i = 0; i < 7; ++i)
        hugeArray.Write(0.0f);
    hugeArray.Write(static_cast<int32_t>(4));
    WriteViewID(NetworkViewID(), hugeArray);
    hugeArray.Write(static_cast<int32_t>(1 << 30)); // a billion bytes announced, none sent
    call("Describe", hugeArray);
    call("Jump", CallPayload(kView, 0)); // the int is missing

    LogCapture log;
    std::vector<std::string> lines;
    // Waiting for both a line and the attribute log makes sure all three calls were handled before
    // checking that only one ran.
    ASSERT_TRUE(PumpLogUntil({&server, &client}, lines,
                             [&] { return !lines.empty() && log.Contains("does not have the RPC attribute"); }));
    // Only the first Describe produces output; the oversized array and the Jump without its int
    // run no script.
    EXPECT_EQ(lines, std::vector<std::string>{"Describe True 1.5 hello 2 1 4 77 3:250"});
    EXPECT_TRUE(log.Contains("parameters didn't match the function declaration. 'Describe' of 'CallReceiver'"));
}

// The server feeds itself one more buffered Jump than the per-player limit. The buffer stops at
// the limit, and the extra call is logged as not buffered.
TEST(NetworkRPC, TheBufferIsBounded)
{
    CallingGame game;
    // The first player entry's address marks the packet as sent by player 1, as the log message
    // shows.
    NetAddress firstAddress = game.server->GetPlayers()[0].address;
    LogCapture log;
    game.server.Run(
        [&](NetworkManager& manager)
        {
            BitStream payload = CallPayload(kView, 6);
            payload.Write(static_cast<int32_t>(1));
            BitStream frame;
            // Builds the raw frame a peer would receive, so HandlePacket sees a real Jump call
            // without any network traffic.
            NetRemoteCalls::WriteFrame(frame, "Jump", payload, nullptr, nullptr);
            NetPacket packet;
            packet.data.assign(frame.GetData(), frame.GetData() + frame.GetNumberOfBytesUsed());
            packet.systemAddress = firstAddress;
            // The loop runs limit + 1 times because of <=, so exactly one call goes past the cap.
            for (int i = 0; i <= NetworkManager::kMaxBufferedCallsPerPlayer; ++i)
                manager.HandlePacket(packet);
        });
    EXPECT_EQ(game.server->GetRPCBuffer().size(), static_cast<size_t>(NetworkManager::kMaxBufferedCallsPerPlayer));
    EXPECT_TRUE(log.Contains("RPC 'Jump' of player 1 is not buffered: the RPC buffer is full"));
    // Clears script output left by the handled calls.
    DrainScriptLog();
}
