/*
 * Tests the network services around connections: NAT punch-through through a local facilitator,
 * connecting to the first address that answers, public-address and NAT checks against a local
 * connection tester, UDP and ICMP pings, and the Internet checksum and interface-address helpers.
 * The local facilitator and tester are not TestPeers, so each test passes a services lambda that
 * PumpUntil calls on each round to update them. EchoSocket gives pings a loopback UDP target whose
 * answers the test controls.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Platform/NetKit/LocalConnectionTester.h"
#include "Platform/NetKit/LocalFacilitator.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A UDP socket on loopback that a ping's UDP echo reaches.
class EchoSocket
{
public:
    EchoSocket()
    {
        // Non-blocking, so an empty receive returns at once and the pump loop keeps running.
        m_Handle = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then reads back the port it chose.
        bind(m_Handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Handle, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    ~EchoSocket() { close(m_Handle); }
    std::string Target() const { return "127.0.0.1:" + std::to_string(m_Port); }
    // Answers a waiting request, first with a datagram that does not match it.
    bool AnswerWithDecoyFirst()
    {
        uint8_t request[128];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        ssize_t received = recvfrom(m_Handle, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (received <= 0)
            return false;
        uint8_t decoy[64] = {};
        sendto(m_Handle, decoy, sizeof(decoy), 0, reinterpret_cast<sockaddr*>(&from), length);
        sendto(m_Handle, request, static_cast<size_t>(received), 0, reinterpret_cast<sockaddr*>(&from), length);
        return true;
    }

private:
    int m_Handle = -1;
    uint16_t m_Port = 0;
};

// Updates the peer until the ping is done.
bool WaitForPing(TestPeer& peer, PingTime& ping, EchoSocket* echo = nullptr)
{
    // The echo socket answers during every pump round, so a request sent during an update is
    // answered in a later round.
    return PumpUntil({&peer},
                     [&]
                     {
                         if (echo)
                             echo->AnswerWithDecoyFirst();
                         return ping.IsDone();
                     });
}

bool IsICMPEchoAllowed()
{
    // Unprivileged ICMP echo sockets are allowed only for groups in this range.
    std::ifstream range("/proc/sys/net/ipv4/ping_group_range");
    // If the file is missing or unreadable, low 1 and high 0 stay. No group ID is at least 1 and
    // at most 0, so the check returns false.
    long low = 1, high = 0;
    range >> low >> high;
    return getgid() >= static_cast<gid_t>(low) && getgid() <= static_cast<gid_t>(high);
}
} // namespace

TEST(NetworkNAT, AClientReachesAServerByItsIdentityThroughTheFacilitator)
{
    // Port 0 picks a free port, read back with GetPort.
    LocalFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    NetAddress facilitatorAddress = NetAddress::Loopback(facilitator.GetPort());
    auto services = [&] { facilitator.Update(); };
    TestPeer server, client, stranger;
    for (TestPeer* peer : {&server, &client, &stranger})
        (*peer)->SetFacilitatorAddress(facilitatorAddress);
    server->SetUseNAT(true);
    server.StartServer();
    // The server uses NAT, so it connects to the facilitator when started; one facilitator
    // connection means it is registered.
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return facilitator.GetPeer().NumberOfConnections() == 1; }, services));

    client.Run(
        [&](NetworkManager& manager)
        {
            manager.GetPeer().Startup(4, 1, 0, "127.0.0.1");
            // The client asks for the server by its GUID rather than an address; 0 means the
            // attempt started.
            EXPECT_EQ(manager.ConnectThroughNAT(server->GetPeer().GetGuid(), ""), 0);
        });
    ASSERT_TRUE(PumpUntil(
        {&server, &client}, [&] { return client->IsClient(); }, services));
    EXPECT_EQ(client->GetPlayerID(), 1);

    LogCapture log;
    stranger.Run(
        [&](NetworkManager& manager)
        {
            manager.GetPeer().Startup(4, 1, 0, "127.0.0.1");
            // No peer with this GUID is registered, so the facilitator's refusal must reach the
            // scripts as a failure and be logged.
            EXPECT_EQ(manager.ConnectThroughNAT(NetGuid{12345}, ""), 0);
        });
    ASSERT_TRUE(PumpUntil(
        {&stranger}, [&] { return stranger.Heard("OnFailedToConnect 69"); }, services));
    EXPECT_TRUE(log.Contains("NAT target 12345 not connected to NAT facilitator"));
}

TEST(NetworkNAT, ResultsOfThePunchThroughReachTheScripts)
{
    TestPeer client;
    LogCapture log;
    client.Run(
        [](NetworkManager& manager)
        {
            // The packets are handed straight to the manager with no connection. The eight bytes
            // after the identifier carry the target, which is logged as 7.
            NetPacket lost;
            lost.data = {kNetIdNatTargetConnectionLost, 0, 0, 0, 0, 0, 0, 0, 7};
            manager.HandlePacket(lost);
            NetPacket failedHere;
            // The two failure packets differ only in their second byte, and each gives its own
            // failure code in the order sent.
            failedHere.data = {kNetIdNatPunchthroughFailed, 0x80};
            manager.HandlePacket(failedHere);
            NetPacket failedThere;
            failedThere.data = {kNetIdNatPunchthroughFailed, 0x00};
            manager.HandlePacket(failedThere);
        });
    EXPECT_EQ(client.Messages(), (std::vector<std::string>{"OnFailedToConnect 71", "OnFailedToConnect 73"}));
    EXPECT_TRUE(log.Contains("Connection to target 7 lost"));
    EXPECT_TRUE(log.Contains("Receiving NAT punchthrough attempt from target"));
}

TEST(NetworkNAT, TheFirstAddressAnsweringAPingIsConnectedTo)
{
    TestPeer server, client;
    int port = server.StartServer();
    client.Run(
        [&](NetworkManager& manager)
        {
            manager.GetPeer().Startup(4, 1, 0, "127.0.0.1");
            // With one candidate address, the connection follows the ping answer from the server's
            // port.
            EXPECT_EQ(manager.ConnectToFirstAnswering({"127.0.0.1"}, port, ""), 0);
        });
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client->IsClient(); }));
}

TEST(ConnectionTester, ThePublicAddressTestSucceedsWhenTheTesterConnectsBack)
{
    LocalConnectionTester tester;
    ASSERT_TRUE(tester.Start(0, "127.0.0.1"));
    auto services = [&] { tester.Update(); };
    TestPeer server, client;
    server.StartServer();
    server->SetTesterAddress(NetAddress::Loopback(tester.GetPort()));
    // Starting the test returns -1 at once; the result comes later through GetTesterStatus.
    server.Run([](NetworkManager& manager)
               { EXPECT_EQ(manager.TestConnection(ConnectionTester::kPublicAddressTest), -1); });
    ASSERT_TRUE(PumpUntil(
        {&server}, [&] { return server->GetTesterStatus() == 2; }, services));

    // A peer that takes no connections cannot be reached: the tester answers 254.
    client.Run(
        [&](NetworkManager& manager)
        {
            // Started with no server running, so this peer takes no incoming connections.
            manager.GetPeer().Startup(2, 1, 0, "127.0.0.1");
            manager.SetTesterAddress(NetAddress::Loopback(tester.GetPort()));
            manager.TestConnection(ConnectionTester::kPublicAddressTest);
        });
    ASSERT_TRUE(PumpUntil(
        {&client}, [&] { return client->GetTesterStatus() == 3; }, services));
}

TEST(ConnectionTester, TheNATTestReportsTheTypeTheTesterSaw)
{
    LocalFacilitator facilitator;
    LocalConnectionTester tester;
    ASSERT_TRUE(facilitator.Start(0, "127.0.0.1"));
    ASSERT_TRUE(tester.Start(0, "127.0.0.1"));
    ASSERT_TRUE(tester.ConnectToFacilitator(NetAddress::Loopback(facilitator.GetPort())));
    auto services = [&]
    {
        facilitator.Update();
        tester.Update();
    };
    struct Case
    {
        uint8_t natType;
        int status;
    };
    // Each case pairs the NAT type the tester reports with the status the peer must end with.
    const Case kCases[] = {{3, 5}, {1, 7}, {9, -2}};
    for (const Case& c : kCases)
    {
        tester.SetReportedNATType(c.natType);
        // A new peer per case runs its own test against the same facilitator and tester.
        TestPeer peer;
        peer->SetFacilitatorAddress(NetAddress::Loopback(facilitator.GetPort()));
        peer->SetTesterAddress(NetAddress::Loopback(tester.GetPort()));
        peer.StartServer();
        peer.Run([](NetworkManager& manager) { manager.TestConnection(ConnectionTester::kNATTest); });
        EXPECT_TRUE(PumpUntil(
            {&peer}, [&] { return peer->GetTesterStatus() == c.status; }, services))
            << "NAT type " << int(c.natType);
    }
}

TEST(ConnectionTester, ATestWithoutAnswerTimesOut)
{
    // Both addresses point at loopback port 9, where no tester answers, so only the timeout can
    // end the test.
    ConnectionTester tester(NetAddress::Loopback(9), NetAddress::Loopback(9), 1, 0);
    ASSERT_TRUE(tester.Start(ConnectionTester::kPublicAddressTest, 100.0));
    // Times are in seconds from a start at 100.0: after 5 s the test still runs (-1). By 10.5 s it
    // has timed out (-2), and it keeps reporting -2 afterwards.
    EXPECT_EQ(tester.Update(105.0), -1);
    EXPECT_EQ(tester.Update(110.5), -2);
    EXPECT_EQ(tester.Update(111.0), -2);
}

TEST(Ping, EchoesAreTimedAndOnlyTheMatchingAnswerCounts)
{
    TestPeer peer;
    EchoSocket echo;
    // A target with a port makes a UDP ping; its echo is answered through EchoSocket during the
    // wait.
    PingTime* answered = peer->Ping(echo.Target());
    ASSERT_TRUE(WaitForPing(peer, *answered, &echo));
    EXPECT_GE(answered->GetTime(), 0);
    answered->Release();

    // Bound but never answering, so the ping can finish only without an answer, giving -1.
    EchoSocket silent;
    PingTime* unanswered = peer->Ping(silent.Target());
    ASSERT_TRUE(WaitForPing(peer, *unanswered));
    EXPECT_EQ(unanswered->GetTime(), -1);
    unanswered->Release();

    LogCapture log;
    PingTime* empty = peer->Ping("");
    ASSERT_TRUE(WaitForPing(peer, *empty));
    EXPECT_EQ(empty->GetTime(), -1);
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
    empty->Release();

    // Without a port the ping is an ICMP echo where the machine allows it.
    PingTime* icmp = peer->Ping("127.0.0.1");
    ASSERT_TRUE(WaitForPing(peer, *icmp));
    // Where ICMP echo is not allowed the ping still has to finish, but no time is required.
    if (IsICMPEchoAllowed())
    {
        EXPECT_GE(icmp->GetTime(), 0);
    }
    icmp->Release();
}

TEST(NetworkUtility, ChecksumAndInterfaceAddresses)
{
    const uint8_t kExample[8] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7}; // RFC 1071's example
    uint16_t checksum = InternetChecksum(kExample, sizeof(kExample));
    uint8_t stored[2];
    // The bytes are checked in memory order: the example gives 0x22 then 0x0d.
    memcpy(stored, &checksum, sizeof(stored));
    EXPECT_EQ(stored[0], 0x22);
    EXPECT_EQ(stored[1], 0x0d);
    uint8_t odd[3] = {0x12, 0x34, 0x56};
    // The checksum of the odd-length data is placed at byte offset 2, an even offset. Checksumming
    // the five bytes then adds it to the same 16-bit words and gives 0.
    uint8_t withChecksum[5] = {0x12, 0x34, 0, 0, 0x56};
    checksum = InternetChecksum(odd, sizeof(odd));
    memcpy(withChecksum + 2, &checksum, sizeof(checksum));
    EXPECT_EQ(InternetChecksum(withChecksum, sizeof(withChecksum)), 0);

    // Each entry holds a dotted IPv4 text of up to 15 characters plus its terminator.
    char addresses[kMaxInterfaceAddresses][16];
    int count = GetInterfaceAddresses(addresses);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, kMaxInterfaceAddresses);
    for (int i = 0; i < count; ++i)
        EXPECT_STRNE(addresses[i], "127.0.0.1");
}
