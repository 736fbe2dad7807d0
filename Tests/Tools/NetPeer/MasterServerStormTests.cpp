// The master server of `oxbel-netpeer services` under storms: a link asking for a host list without end and never
// reading the answers, links of several addresses doing so together, and clients refused by the address's link
// bound asking again at once. A lister on another address is still answered, hosts stay connected, and the
// services still quit when told to. And the tool's client, whose links all come from the address it is bound to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/DatabaseTable.h"
#include "Platform/NetKit/LightweightDatabaseClient.h"
#include "Platform/NetKit/LocalMasterServer.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Tests/Support/RawTransportClient.h"
#include "Tools/Common/ChildProcess.h"

namespace
{
namespace fs = std::filesystem;

const char kGameType[] = "oxbel-storm";
const uint8_t kProtocol[3] = {2, 0, 0};
// Hosts with rows, the storming links and the lister each come from addresses of their own.
const char kHostsAddress[] = "127.0.0.2";
const char kStormAddress[] = "127.0.0.3";
const char kListerAddress[] = "127.0.0.4";
const char* const kMoreHostsAddress = "127.0.0.5";
const char* const kMoreStormAddresses[] = {"127.0.0.6", "127.0.0.7", "127.0.0.8"};

// Looks every few milliseconds until the condition holds; false once the seconds have passed.
bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// `oxbel-netpeer services` on a loopback address of this test process's own, so that its fixed ports are free
// whatever else runs on this machine (other test runs, services a developer started on 127.0.0.1).
class Services
{
public:
    Services()
    {
        int pid = static_cast<int>(getpid());
        m_Host = "127.42." + std::to_string(pid / 250 % 250) + "." + std::to_string(pid % 250 + 1);
        m_MasterServer.SetFromString(m_Host);
        m_MasterServer.port = MasterServerInterface::kDefaultPort;
        m_Output = fs::temp_directory_path() / ("oxbel-storm-services-" + std::to_string(pid) + ".txt");
        m_IsReady =
            m_Child.Start({std::string(OXBEL_TOOLS_DIR) + "/oxbel-netpeer", "services", "--bind", m_Host},
                          m_Output.string()) &&
            WaitFor([&] { return Output().find("master server on") != std::string::npos || m_Child.HasEnded(); }, 30) &&
            !m_Child.HasEnded();
    }
    ~Services() { fs::remove(m_Output); }

    bool IsReady() const { return m_IsReady; }
    const NetAddress& MasterServer() const { return m_MasterServer; }
    std::string Output() const
    {
        std::ifstream in(m_Output, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Sends SIGTERM; true when the services end within the seconds, exiting with status 0.
    bool QuitsWithin(double seconds)
    {
        m_Child.Terminate();
        bool ended = WaitFor([&] { return m_Child.HasEnded(); }, seconds);
        return ended && m_Child.Succeeded();
    }

private:
    std::string m_Host;
    NetAddress m_MasterServer;
    fs::path m_Output;
    ChildProcess m_Child;
    bool m_IsReady = false;
};

// Starts the peer on the loopback address and starts connecting it to the master server.
bool StartConnecting(NetPeer& peer, const char* bindHost, const NetAddress& master)
{
    return (peer.IsActive() || peer.Startup(1, 1, 0, bindHost)) &&
           peer.Connect(master.ToString(false), master.port, "");
}

bool Connect(NetPeer& peer, const char* bindHost, const NetAddress& master)
{
    return StartConnecting(peer, bindHost, master) &&
           WaitFor([&] { return peer.GetConnectionState(master) != NetConnectionState::Connecting; }, 10) &&
           peer.IsConnected(master);
}

// A host's row of nearly the most bytes a row may have.
LightweightDatabaseClient::Cells BigRow(const std::string& name)
{
    return {{"Game name", DatabaseCell::Text(name)},
            {"IP address", DatabaseCell::Binary(std::vector<uint8_t>(1900, '7'))},
            {"Port", DatabaseCell::Numeric(25000)}};
}

// Rows in the listing the lister is answered with within the seconds; -1 without an answer.
int ListedRows(NetPeer& lister, const NetAddress& master, double seconds = 10)
{
    LightweightDatabaseClient client;
    lister.AttachPlugin(&client);
    if (!client.QueryTable(kProtocol, kGameType, "", master, false))
        return -1;
    int rows = -1;
    WaitFor(
        [&]
        {
            while (std::unique_ptr<NetPacket> packet = lister.Receive())
            {
                BitStream answer(packet->data.data(), packet->Length());
                answer.IgnoreBits(8);
                DatabaseTable table;
                if (packet->Id() == kNetIdDatabaseQueryReply && table.Read(answer))
                    rows = static_cast<int>(table.rows.size());
            }
            return rows >= 0;
        },
        seconds);
    return rows;
}

// Four hosts of one address, four rows each (the most an address may list), each row acknowledged with its
// identifier (200).
std::vector<std::unique_ptr<NetPeer>> ListHosts(const NetAddress& master, const char* address = kHostsAddress)
{
    std::vector<std::unique_ptr<NetPeer>> hosts;
    LightweightDatabaseClient client;
    for (int i = 0; i < 4; ++i)
    {
        auto host = std::make_unique<NetPeer>();
        EXPECT_TRUE(Connect(*host, address, master)) << "host " << i;
        host->AttachPlugin(&client);
        for (int row = 0; row < 4; ++row)
            client.UpdateRow(kProtocol, kGameType, "", 1, nullptr, BigRow("Game " + std::to_string(i * 4 + row)),
                             master, false);
        host->DetachPlugin(&client);
        int identifiers = 0;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                while (std::unique_ptr<NetPacket> packet = host->Receive())
                    identifiers += packet->Id() == 200;
                return identifiers == 4;
            },
            10))
            << "host " << i;
        hosts.push_back(std::move(host));
    }
    return hosts;
}

BitStream Query()
{
    BitStream query;
    query.Write(LightweightDatabaseClient::kQueryId);
    query.WriteBytes(kProtocol, 3);
    query.WriteCompressedString(kGameType);
    query.WriteCompressedString("");
    return query;
}

// The most links the master server takes from each address, each of them sending 12 queries every 10 ms (some
// 29 000 a second from all 24 links, as a tester's storm did) until the storm is destroyed.
class QueryStorm
{
public:
    QueryStorm(const NetAddress& master, const std::vector<const char*>& addresses)
    {
        for (const char* address : addresses)
            m_Threads.emplace_back([this, master, address] { Run(master, address); });
    }
    ~QueryStorm()
    {
        m_IsStorming = false;
        for (std::thread& thread : m_Threads)
            thread.join();
    }
    int GetConnectedLinks() const { return m_ConnectedLinks; }
    int GetSentQueries() const { return m_SentQueries; }

private:
    void Run(const NetAddress& master, const char* address)
    {
        std::vector<std::unique_ptr<NetPeer>> links;
        for (int i = 0; i < LocalMasterServer::kMaxLinksPerAddress; ++i)
        {
            // Their threads wake for what arrives, and otherwise rarely: the storm's own work is in its sends.
            links.push_back(std::make_unique<NetPeer>());
            m_ConnectedLinks += links.back()->Startup(1, 10, 0, address) && Connect(*links.back(), address, master);
        }
        const BitStream query = Query();
        while (m_IsStorming)
        {
            for (auto& link : links)
                for (int i = 0; i < 12; ++i)
                    m_SentQueries +=
                        link->Send(query, NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> m_IsStorming = true;
    std::atomic<int> m_ConnectedLinks = 0;
    std::atomic<int> m_SentQueries = 0;
    std::vector<std::thread> m_Threads;
};

bool HasLinkFrom(const NetPeer& peer, const NetAddress& address)
{
    std::vector<NetAddress> links = peer.GetConnectedAddresses();
    return std::any_of(links.begin(), links.end(),
                       [&](const NetAddress& link) { return link.binaryAddress == address.binaryAddress; });
}
} // namespace

// One link sends ten thousand queries at once and never reads an answer, twice: another address's query is
// answered meanwhile, and the services quit on SIGTERM in the middle of the second storm.
TEST(MasterServerStorm, AQueryStormKeepsNeitherOtherAddressesNorTheQuitRequestWaiting)
{
    Services services;
    ASSERT_TRUE(services.IsReady()) << services.Output();
    const NetAddress& master = services.MasterServer();
    std::vector<std::unique_ptr<NetPeer>> hosts = ListHosts(master);
    NetPeer lister;
    ASSERT_TRUE(Connect(lister, kListerAddress, master));
    ASSERT_EQ(ListedRows(lister, master), 16);

    NetPeer storm;
    ASSERT_TRUE(Connect(storm, kStormAddress, master));
    const BitStream query = Query();
    auto sendStorm = [&]
    {
        for (int i = 0; i < 10000; ++i)
            storm.Send(query, NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
    };
    sendStorm();
    EXPECT_EQ(ListedRows(lister, master), 16) << "another address is answered during the storm";
    EXPECT_NE(services.Output().find("services: Dropped a host list query from " + storm.GetOwnAddress().ToString()),
              std::string::npos)
        << services.Output();
    sendStorm();
    EXPECT_TRUE(services.QuitsWithin(5)) << services.Output();
}

// One address fills its link bound, and clients of it keep asking for more links, each vanishing without a word
// once refused: the refused links hold no connection slot, so a lister on another address connects and is
// answered meanwhile.
TEST(MasterServerStorm, LinksRefusedForTheirAddressKeepNoOtherAddressOut)
{
    Services services;
    ASSERT_TRUE(services.IsReady()) << services.Output();
    const NetAddress& master = services.MasterServer();
    std::vector<std::unique_ptr<NetPeer>> hosts = ListHosts(master);
    std::vector<std::unique_ptr<NetPeer>> admitted;
    for (int i = 0; i < LocalMasterServer::kMaxLinksPerAddress; ++i)
    {
        admitted.push_back(std::make_unique<NetPeer>());
        ASSERT_TRUE(Connect(*admitted.back(), kStormAddress, master)) << "link " << i;
    }

    std::atomic<bool> crowding = true;
    std::atomic<int> refusals = 0, unanswered = 0;
    std::thread crowd(
        [&]
        {
            while (crowding)
            {
                RawTransportClient vanishing(kStormAddress);
                if (!vanishing.Connect(master, ""))
                    ++(vanishing.IsRefused() ? refusals : unanswered);
            }
        });
    // More refused clients than the master server has connection slots.
    EXPECT_TRUE(WaitFor([&] { return refusals > 200; }, 20)) << "the crowd is refused and asks again";
    NetPeer lister;
    EXPECT_TRUE(Connect(lister, kListerAddress, master));
    EXPECT_EQ(ListedRows(lister, master), 16);
    crowding = false;
    crowd.join();
    EXPECT_EQ(unanswered, 0) << "every request of the crowd found a slot";
    EXPECT_TRUE(services.QuitsWithin(5)) << services.Output();
}

// Twenty-four links of three addresses ask for the host list without end while hosts of two other addresses stay
// registered: a lister of yet another address, asking each second, is answered within two seconds each time during
// the storm, and after the storm every host is still connected and listed.
TEST(MasterServerStorm, LinksOfSeveralAddressesKeepNeitherAListerWaitingNorHostsFromTheirLinks)
{
    Services services;
    ASSERT_TRUE(services.IsReady()) << services.Output();
    const NetAddress& master = services.MasterServer();
    // The lister's link is up a while before the storm, as a game's would be: its transport knows its round trip.
    NetPeer lister;
    ASSERT_TRUE(Connect(lister, kListerAddress, master));
    std::vector<std::unique_ptr<NetPeer>> hosts = ListHosts(master);
    for (std::unique_ptr<NetPeer>& host : ListHosts(master, kMoreHostsAddress))
        hosts.push_back(std::move(host));

    {
        QueryStorm storm(master, {std::begin(kMoreStormAddresses), std::end(kMoreStormAddresses)});
        // Until the storm has sent about a second's queries and the master server dropped some of every address.
        auto isRaging = [&]
        {
            std::string output = services.Output();
            return storm.GetSentQueries() >= 20000 &&
                   std::all_of(std::begin(kMoreStormAddresses), std::end(kMoreStormAddresses),
                               [&](const char* address) {
                                   return output.find(std::string("Dropped a host list query from ") + address) !=
                                          std::string::npos;
                               });
        };
        EXPECT_TRUE(WaitFor(isRaging, 20)) << services.Output();
        EXPECT_EQ(storm.GetConnectedLinks(), 3 * LocalMasterServer::kMaxLinksPerAddress);
        EXPECT_EQ(ListedRows(lister, master, 2), 32) << "the first query during the storm";
        // A link gets an answer a second at most.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_EQ(ListedRows(lister, master, 2), 32) << "a second later";
    }

    for (size_t i = 0; i < hosts.size(); ++i)
    {
        EXPECT_TRUE(hosts[i]->IsConnected(master)) << "host " << i;
        while (std::unique_ptr<NetPacket> packet = hosts[i]->Receive())
            EXPECT_NE(packet->Id(), kNetIdConnectionLost) << "host " << i;
    }
    EXPECT_EQ(ListedRows(lister, master), 32);
    EXPECT_TRUE(services.QuitsWithin(5)) << services.Output();
}

// A client listing the master server's hosts and joining a game, bound to an address of its own: the master server
// sees the lister's link come from that address, and the game server the player's.
TEST(NetPeerTool, EveryLinkOfAClientComesFromItsBindAddress)
{
    // The master server and the game on a loopback address of this test process's own (not the services' one), so
    // that the master server's fixed port is free whatever else runs on this machine.
    int pid = static_cast<int>(getpid());
    std::string serverHost = "127.43." + std::to_string(pid / 250 % 250) + "." + std::to_string(pid % 250 + 1);
    LocalMasterServer masterServer;
    ASSERT_TRUE(masterServer.Start(MasterServerInterface::kDefaultPort, serverHost));
    NetPeer game;
    ASSERT_TRUE(game.Startup(4, 1, 0, serverHost));
    game.SetMaximumIncomingConnections(4);
    NetAddress clientAddress;
    ASSERT_TRUE(clientAddress.SetFromString("127.0.0.9"));

    fs::path output = fs::temp_directory_path() / ("oxbel-netpeer-client-" + std::to_string(pid) + ".txt");
    ChildProcess client;
    ASSERT_TRUE(client.Start({std::string(OXBEL_TOOLS_DIR) + "/oxbel-netpeer", "client", "--bind", "127.0.0.9",
                              "--master", serverHost, "--list", "--host", serverHost, "--port",
                              std::to_string(game.GetListeningPort()), "--seconds", "30"},
                             output.string()));
    bool isListerFromIt = false, isPlayerFromIt = false;
    WaitFor(
        [&]
        {
            masterServer.Update();
            while (game.Receive())
            {
            }
            isListerFromIt = isListerFromIt || HasLinkFrom(masterServer.GetPeer(), clientAddress);
            isPlayerFromIt = isPlayerFromIt || HasLinkFrom(game, clientAddress);
            return (isListerFromIt && isPlayerFromIt) || client.HasEnded();
        },
        20);
    client.Kill();
    std::ifstream in(output, std::ios::binary);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(isListerFromIt) << "the master server's link to the lister\n" << said;
    EXPECT_TRUE(isPlayerFromIt) << "the game server's link to the player\n" << said;
    fs::remove(output);
}
