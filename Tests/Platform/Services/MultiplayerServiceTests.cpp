/*
 * Tests the multiplayer service's packet codec, its filter on received packets and a loopback
 * match of several peers. A received packet reaches the scripts only when it is well formed and
 * its receiver and method pair was allowed with AllowPeerMessage. Answers are checked through the
 * sandbox's Describe and TakeAnswers.
 */
#include "Platform/Services/MultiplayerService.h"
#include "Tests/Platform/Services/ServicesTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MultiplayerServiceTest : public ServicesTest
{
protected:
    MultiplayerService& Service() { return MultiplayerService::Shared(); }
};

TEST_F(MultiplayerServiceTest, PacketsCarryTheirThreeTextsInAPlainEncoding)
{
    // An empty parameter still takes its place in the packet, as the decoded call shows.
    std::vector<uint8_t> packet = MultiplayerService::EncodePacket("obj", "Run", "");
    EXPECT_EQ(packet,
              std::vector<uint8_t>({0, 0, 0, 1, 0, 0, 0, 3, 'o', 'b', 'j', 0, 0, 0, 3, 'R', 'u', 'n', 0, 0, 0, 0}));
    std::string receiver, method, parameter;
    ASSERT_TRUE(MultiplayerService::DecodePacket(packet, receiver, method, parameter));
    EXPECT_EQ(receiver + "." + method + "(" + parameter + ")", "obj.Run()");
}

TEST_F(MultiplayerServiceTest, OnlyWellFormedPacketsOfAllowedPairsReachTheScripts)
{
    Service().AllowPeerMessage("obj", "Run");
    std::vector<uint8_t> good = MultiplayerService::EncodePacket("obj", "Run", "fast");
    std::vector<uint8_t> typeTwo = good;
    // Each copy breaks the good packet in one way, named in the cases below: byte 3 changed, the
    // last byte cut, a byte added, or bytes 4 to 7 set to 0xFF.
    typeTwo[3] = 2;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> hugeLength = good;
    hugeLength[4] = hugeLength[5] = hugeLength[6] = hugeLength[7] = 0xFF;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> packet;
        const char* answers;
        const char* report;
    };
    // Three-byte and type-2 packets are dropped without a log line. Cut, padded or over-long
    // packets each log one "malformed" line, and a pair never allowed logs its refusal.
    const Case kCases[] = {
        {"good", good, "obj.Run(fast)", nullptr},
        {"3 bytes", {0, 0, 0}, "", nullptr},
        {"type 2", typeTwo, "", nullptr},
        {"truncated", truncated, "", "malformed"},
        {"trailing byte", trailing, "", "malformed"},
        {"huge length", hugeLength, "", "malformed"},
        {"not allowed", MultiplayerService::EncodePacket("obj", "Delete", "all"), "", "which is not allowed"},
    };
    for (const Case& c : kCases)
    {
        LogCapture capture;
        EXPECT_EQ(Describe(Service().Receive(c.packet)), c.answers) << c.name;
        EXPECT_EQ(capture.Count(), c.report ? 1u : 0u) << c.name;
        EXPECT_TRUE(!c.report || capture.Contains(c.report)) << c.name;
    }
}

TEST_F(MultiplayerServiceTest, AMatchSendsToItsPeersAndDisconnectingAnswersEachOne)
{
    Service().AllowPeerMessage("obj", "Run");
    // A null list means every peer; with no match the send returns no error text and delivers
    // nothing.
    EXPECT_EQ(Service().Send(nullptr, "obj", "Run", "alone"), "");
    EXPECT_TRUE(TakeAnswers().empty()) << "no match: nothing is sent";
    Service().StartLoopbackMatch(3);
    EXPECT_EQ(Service().GetPeerIds(), std::vector<std::string>({"G:loopback-1", "G:loopback-2", "G:loopback-3"}));
    EXPECT_EQ(Service().Send(nullptr, "obj", "Run", "all"), "");
    std::vector<std::string> two = {"G:loopback-2"};
    EXPECT_EQ(Service().Send(&two, "obj", "Run", "one"), "");
    std::vector<std::string> stranger = {"G:loopback-1", "G:x"};
    // One id outside the match fails the whole send, so G:loopback-1 does not get x either.
    EXPECT_EQ(Service().Send(&stranger, "obj", "Run", "x"), "The player G:x is not in the match.");
    // A parameter of kMaxPacketBytes, together with the other texts, goes over the limit.
    EXPECT_EQ(Service().Send(nullptr, "obj", "Run", std::string(MultiplayerService::kMaxPacketBytes, 'x')),
              "The message is larger than 89088 bytes.");
    // Each successful send is heard once here, not once per peer.
    EXPECT_EQ(TakeAnswers(), std::vector<std::string>({"obj.Run(all)", "obj.Run(one)"}));
    // Disconnect answers one disconnect per peer, in peer order, and leaves no match.
    EXPECT_EQ(Describe(Service().Disconnect()),
              "GameCenterMultiplayerManager.playerDidDisconnectFromMatch(G:loopback-1) + "
              "GameCenterMultiplayerManager.playerDidDisconnectFromMatch(G:loopback-2) + "
              "GameCenterMultiplayerManager.playerDidDisconnectFromMatch(G:loopback-3)");
    EXPECT_FALSE(Service().HasMatch());
}
} // namespace
