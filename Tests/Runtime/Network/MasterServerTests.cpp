#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/LocalMasterServer.h"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const char kGameType[] = "oxbel-lobby";

std::vector<uint8_t> AddressCell(std::initializer_list<const char*> addresses, size_t slotBytes = 16)
{
    std::vector<uint8_t> cell;
    for (const char* address : addresses)
    {
        std::vector<uint8_t> slot(slotBytes, 0);
        memcpy(slot.data(), address, std::min(strlen(address), slotBytes));
        cell.insert(cell.end(), slot.begin(), slot.end());
    }
    return cell;
}

LightweightDatabaseClient::Cells HostRow(const std::string& name, const std::vector<uint8_t>& addresses, int port)
{
    return {{"NAT", DatabaseCell::Numeric(0)},
            {"Game name", DatabaseCell::Text(name)},
            {"Connected players", DatabaseCell::Numeric(2)},
            {"Player limit", DatabaseCell::Numeric(8)},
            {"Password protected", DatabaseCell::Numeric(1)},
            {"IP address", DatabaseCell::Binary(addresses)},
            {"Port", DatabaseCell::Numeric(port)},
            {"Comment", DatabaseCell::Text("come in")}};
}

// A master server on loopback, the master-server interface in its slot, and one peer of the game.
class MasterServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_MasterServer.Start(0, "127.0.0.1"));
        m_Interface = static_cast<MasterServerInterface*>(
            Produce(ClassID(MasterServerInterface), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kMasterServerInterfaceSlot, m_Interface);
        m_Interface->SetMasterServerAddress(NetAddress::Loopback(m_MasterServer.GetPort()));
    }
    void TearDown() override
    {
        m_Peer.reset();
        SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
        DestroySingleObject(m_Interface);
    }

    // Updates the peer, the interface and the master server until the condition holds.
    bool Pump(const std::function<bool()>& condition)
    {
        return PumpUntil({m_Peer.get()}, condition,
                         [&]
                         {
                             m_MasterServer.Update();
                             m_Peer->Run([&](NetworkManager&) { m_Interface->NetworkUpdate(); });
                         });
    }
    void Run(const std::function<void(MasterServerInterface&)>& body)
    {
        m_Peer->Run([&](NetworkManager&) { body(*m_Interface); });
    }
    // Connects a bare link from the address to the master server, waiting for the answer before the next one: links
    // started together from one address could push one another's requests out of the few the server keeps pending.
    bool ConnectLink(NetPeer& link, const char* bindHost)
    {
        const uint16_t port = m_MasterServer.GetPort();
        EXPECT_TRUE(link.Startup(1, 1, 0, bindHost));
        EXPECT_TRUE(link.Connect("127.0.0.1", port, ""));
        const NetAddress master = NetAddress::Loopback(port);
        PumpUntil(
            {}, [&] { return link.GetConnectionState(master) != NetConnectionState::Connecting; },
            [&] { m_MasterServer.Update(); });
        return link.IsConnected(master);
    }

    LocalMasterServer m_MasterServer;
    MasterServerInterface* m_Interface = nullptr;
    std::unique_ptr<TestPeer> m_Peer = std::make_unique<TestPeer>();
};
} // namespace

TEST_F(MasterServerTest, AHostRegistersOnceAndGetsItsRow)
{
    m_Peer->StartServer();
    Run([](MasterServerInterface& master) { master.RegisterHost(kGameType, "Duel", "two players"); });
    ASSERT_TRUE(Pump([&] { return m_Peer->Heard("OnMasterServerEvent 3"); }));
    EXPECT_NE(m_Interface->GetRowIdentifier(), -1);
    EXPECT_TRUE(m_Interface->IsRegistered());
    EXPECT_EQ(m_MasterServer.GetRowCount(kGameType), 1u);

    // Again within two seconds: nothing happens at all.
    LogCapture log;
    size_t heard = m_Peer->Messages().size();
    Run([](MasterServerInterface& master) { master.RegisterHost(kGameType, "Other", "again"); });
    PumpFor({m_Peer.get()}, 200, [&] { m_MasterServer.Update(); });
    EXPECT_EQ(m_Peer->Messages().size(), heard);
    EXPECT_EQ(log.Count(), 0u);

    Run([](MasterServerInterface& master) { master.UnregisterHost(); });
    ASSERT_TRUE(Pump([&] { return m_MasterServer.GetRowCount(kGameType) == 0; }));
    EXPECT_FALSE(m_Interface->IsRegistered());
}

TEST_F(MasterServerTest, RegistrationsThatCannotBeMadeAreRefused)
{
    LogCapture log;
    Run(
        [](MasterServerInterface& master)
        {
            master.RegisterHost("", "Duel", "");
            master.RegisterHost(kGameType, "", "");
            master.RegisterHost(kGameType, "Duel", "");
        });
    EXPECT_EQ(m_Peer->Messages(),
              (std::vector<std::string>{"OnMasterServerEvent 0", "OnMasterServerEvent 1", "OnMasterServerEvent 2"}));
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
}

TEST_F(MasterServerTest, AHostListListsValidRowsAndRefusesDamagedOnes)
{
    for (const char* name : {"First", "Second", "Third"})
        m_MasterServer.AddRow(kGameType, HostRow(name, AddressCell({"10.0.0.5", "192.168.1.20"}), 25000));
    Run([](MasterServerInterface& master) { master.QueryHostList(kGameType); });
    ASSERT_TRUE(Pump([&] { return m_Interface->GetHostList().size() == 3; }));
    std::vector<std::string> events = m_Peer->Messages();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnMasterServerEvent 4"), 3);
    const HostData& host = m_Interface->GetHostList()[1];
    EXPECT_EQ(host.gameName, "Second");
    EXPECT_EQ(host.ip, (std::vector<std::string>{"10.0.0.5", "192.168.1.20"}));
    EXPECT_EQ(host.port, 25000);
    EXPECT_EQ(host.playerLimit, 8);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.comment, "come in");
    EXPECT_EQ(host.gameType, kGameType);

    // A 40-byte address cell is malformed; an address filling its slot without a terminator is refused.
    LogCapture log;
    const char* kOtherType = "oxbel-damaged";
    m_MasterServer.AddRow(kOtherType, HostRow("Odd", std::vector<uint8_t>(40, '1'), 25001));
    m_MasterServer.AddRow(kOtherType, HostRow("Unterminated", AddressCell({"1234567890123456"}), 25002));
    m_MasterServer.AddRow(kOtherType, HostRow("Portless", AddressCell({"10.0.0.1"}), 0));
    Run([&](MasterServerInterface& master) { master.QueryHostList(kOtherType); });
    ASSERT_TRUE(Pump([&] { return m_Interface->GetHostList().size() == 1; }));
    EXPECT_EQ(m_Interface->GetHostList()[0].gameName, "Odd");
    EXPECT_TRUE(m_Interface->GetHostList()[0].ip.empty());
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 40"));
    EXPECT_EQ(
        std::count_if(log.Entries().begin(), log.Entries().end(),
                      [](const LogCapture::Entry& entry)
                      { return entry.message.find("Received malformed data in the host list") != std::string::npos; }),
        2);

    Run([](MasterServerInterface& master) { master.QueryHostList("no-such-game"); });
    ASSERT_TRUE(Pump([&] { return log.Contains("Unkown game type"); }));
}

// A lister asks for one game type, again while its answer is less than a second old, and then for another while
// that query waits: the newest query takes the waiting one's place, so the next answer lists the game type the
// lister asked for last, the one it labels the rows with.
TEST_F(MasterServerTest, AListerIsAnsweredWithTheGameTypeItAskedForLast)
{
    const char* kOtherType = "oxbel-other";
    m_MasterServer.AddRow(kGameType, HostRow("Duel", AddressCell({"10.0.0.5"}), 25000));
    m_MasterServer.AddRow(kOtherType, HostRow("Race", AddressCell({"10.0.0.6"}), 25001));
    auto isListing = [&](const char* name)
    {
        const std::vector<HostData>& hosts = m_Interface->GetHostList();
        return hosts.size() == 1 && hosts[0].gameName == name;
    };
    Run([](MasterServerInterface& master) { master.QueryHostList(kGameType); });
    ASSERT_TRUE(Pump([&] { return isListing("Duel"); }));

    Run([](MasterServerInterface& master) { master.QueryHostList(kGameType); });
    PumpFor({m_Peer.get()}, 200, [&] { m_MasterServer.Update(); });
    EXPECT_TRUE(isListing("Duel")) << "the query waits for its second";
    Run([&](MasterServerInterface& master) { master.QueryHostList(kOtherType); });
    ASSERT_TRUE(Pump([&] { return !isListing("Duel"); }));
    ASSERT_TRUE(isListing("Race"));
    EXPECT_EQ(m_Interface->GetHostList()[0].gameType, kOtherType);

    // A newest query the server refuses takes the waiting one's place too: nothing is listed under its name.
    LogCapture log;
    Run([](MasterServerInterface& master) { master.QueryHostList(kGameType); });
    Run([](MasterServerInterface& master) { master.QueryHostList("no-such-game"); });
    ASSERT_TRUE(Pump([&] { return log.Contains("Unkown game type"); }));
    PumpFor({m_Peer.get()}, 1200, [&] { m_MasterServer.Update(); });
    EXPECT_TRUE(isListing("Race")) << "no answer of the replaced query";
}

TEST_F(MasterServerTest, TextsAndRedirectsAreTakenOnlyAsTheyShouldBe)
{
    m_MasterServer.AddRow(kGameType, HostRow("First", AddressCell({"10.0.0.5"}), 25000));
    Run([](MasterServerInterface& master) { master.QueryHostList(kGameType); });
    ASSERT_TRUE(Pump([&] { return m_Interface->GetHostList().size() == 1; }));
    NetAddress queryPeer = m_MasterServer.GetPeer().GetConnectedAddresses().at(0);

    LogCapture log;
    m_MasterServer.SendText(queryPeer, "maintenance at %s%n");
    ASSERT_TRUE(Pump([&] { return log.Contains("Message from master server: maintenance at %s%n"); }));

    NetPacket lying;
    BitStream text;
    text.Write(static_cast<uint8_t>(202));
    text.Write(static_cast<int32_t>(1000000));
    text.Write(static_cast<uint8_t>('x'));
    lying.data.assign(text.GetData(), text.GetData() + text.GetNumberOfBytesUsed());
    lying.systemAddress = m_Interface->GetMasterServerAddress();
    Run([&](MasterServerInterface& master) { master.HandleMasterServerMessage(lying); });
    EXPECT_TRUE(log.Contains("Malformed message from master server"));

    // A redirect is taken from the master server only.
    NetPacket forged;
    BitStream redirect;
    redirect.Write(static_cast<uint8_t>(201));
    NetAddress::Loopback(1).Write(redirect);
    NetAddress::Loopback(2).Write(redirect);
    forged.data.assign(redirect.GetData(), redirect.GetData() + redirect.GetNumberOfBytesUsed());
    forged.systemAddress = NetAddress::Loopback(3);
    NetAddress before = m_Interface->GetMasterServerAddress();
    Run([&](MasterServerInterface& master) { master.HandleMasterServerMessage(forged); });
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), before);
    EXPECT_TRUE(log.Contains("Refused a master server redirect from 127.0.0.1:3"));

    LocalMasterServer second;
    ASSERT_TRUE(second.Start(0, "127.0.0.1"));
    second.AddRow(kGameType, HostRow("Elsewhere", AddressCell({"10.0.0.9"}), 26000));
    m_MasterServer.SendRedirect(queryPeer, NetAddress::Loopback(second.GetPort()), NetAddress::Loopback(50005));
    ASSERT_TRUE(PumpUntil(
        {m_Peer.get()},
        [&] { return m_Interface->GetHostList().size() == 1 && m_Interface->GetHostList()[0].gameName == "Elsewhere"; },
        [&]
        {
            m_MasterServer.Update();
            second.Update();
            m_Peer->Run([&](NetworkManager&) { m_Interface->NetworkUpdate(); });
        }));
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), NetAddress::Loopback(second.GetPort()));
}

namespace
{
// A host's request to add a row to the table (no row identifier: a new row each time).
BitStream NewRowRequest(const std::string& table, const LightweightDatabaseClient::Cells& cells)
{
    const uint8_t protocol[3] = {2, 0, 0};
    BitStream request;
    request.Write(LightweightDatabaseClient::kUpdateRowId);
    request.WriteBytes(protocol, 3);
    request.WriteCompressedString(table);
    request.WriteCompressedString("");
    request.Write(static_cast<uint8_t>(1));
    request.Write(false);
    request.Write(static_cast<uint16_t>(cells.size()));
    for (const auto& [name, cell] : cells)
    {
        request.WriteCompressedString(name);
        request.Write(static_cast<uint8_t>(cell.type));
        cell.Write(request);
    }
    return request;
}
} // namespace

TEST_F(MasterServerTest, RowsComeOnlyFromConnectedHostsAFewEachAndLiveWhileTheyStay)
{
    NetAddress master = NetAddress::Loopback(m_MasterServer.GetPort());
    auto pump = [&](int milliseconds) { PumpFor({}, milliseconds, [&] { m_MasterServer.Update(); }); };
    LightweightDatabaseClient::Cells row = HostRow("Duel", AddressCell({"10.0.0.5"}), 25000);

    // Outside a connection nothing is stored.
    NetPeer stranger;
    ASSERT_TRUE(stranger.Startup(1, 1, 0, "127.0.0.1"));
    BitStream request = NewRowRequest(kGameType, row);
    for (int i = 0; i < 20; ++i)
        stranger.SendRawDatagram(request.GetData(), request.GetNumberOfBytesUsed(), master);
    pump(200);
    EXPECT_EQ(m_MasterServer.GetRowCount(kGameType), 0u);

    // A connected host gets a few rows, however many it asks for, in as many game types; too big a row is refused.
    NetPeer host;
    ASSERT_TRUE(host.Startup(1, 1, 0, "127.0.0.1"));
    ASSERT_TRUE(host.Connect("127.0.0.1", master.port, ""));
    PumpUntil(
        {}, [&] { return host.IsConnected(master); }, [&] { m_MasterServer.Update(); });
    for (int i = 0; i < 50; ++i)
    {
        BitStream each = NewRowRequest(i % 2 ? kGameType : "type " + std::to_string(i), row);
        host.Send(each, NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
    }
    LightweightDatabaseClient::Cells huge = row;
    huge.push_back({"Comment", DatabaseCell::Text(std::string(LocalMasterServer::kMaxRowBytes, 'x'))});
    host.Send(NewRowRequest("huge", huge), NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
    pump(300);
    auto hostRows = [&]
    {
        size_t rows = m_MasterServer.GetRowCount(kGameType);
        for (int i = 0; i < 50; i += 2)
            rows += m_MasterServer.GetRowCount("type " + std::to_string(i));
        return rows;
    };
    EXPECT_EQ(hostRows(), LocalMasterServer::kMaxRowsPerHost);
    EXPECT_EQ(m_MasterServer.GetRowCount("huge"), 0u);
    int refusals = 0;
    while (std::unique_ptr<NetPacket> answer = host.Receive())
        refusals += answer->Id() == 202;
    EXPECT_EQ(refusals, 50 - static_cast<int>(LocalMasterServer::kMaxRowsPerHost) + 1) << "each refusal says why";

    // Dropped by the master server without a word: its rows expire all the same.
    m_MasterServer.GetPeer().CloseConnection(host.GetOwnAddress(), false);
    pump(1200);
    EXPECT_EQ(hostRows(), 0u);
}

// One address opens links and registers rows up to bounds well below the totals, so other addresses still get in;
// and one link's storm of queries whose answers it never takes makes the server hold a bounded amount for it.
TEST_F(MasterServerTest, OneAddressNeitherFillsTheServerNorMakesItHoldAnswers)
{
    NetAddress master = NetAddress::Loopback(m_MasterServer.GetPort());
    auto services = [&] { m_MasterServer.Update(); };
    std::vector<std::unique_ptr<NetPeer>> hosts;
    for (int i = 0; i < LocalMasterServer::kMaxLinksPerAddress; ++i)
    {
        hosts.push_back(std::make_unique<NetPeer>());
        EXPECT_TRUE(ConnectLink(*hosts.back(), "127.0.0.1")) << "link " << i;
    }
    NetPeer surplus, elsewhere;
    EXPECT_FALSE(ConnectLink(surplus, "127.0.0.1")) << "one link more than an address may have";
    EXPECT_TRUE(ConnectLink(elsewhere, "127.0.0.2"));

    LightweightDatabaseClient::Cells row = HostRow("Duel", AddressCell({"10.0.0.5"}), 25000);
    for (auto& host : hosts)
        for (size_t i = 0; i < LocalMasterServer::kMaxRowsPerHost; ++i)
            host->Send(NewRowRequest(kGameType, row), NetPriority::High, NetReliability::ReliableOrdered, 0, master,
                       false);
    elsewhere.Send(NewRowRequest(kGameType, row), NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
    PumpFor({}, 300, services);
    EXPECT_EQ(m_MasterServer.GetRowCount(kGameType), LocalMasterServer::kMaxRowsPerAddress + 1);

    // A table whose answer is about half a megabyte (rows near their size bound), asked for twelve times, more
    // than the bound, by a link that then stops acknowledging anything.
    for (int i = 0; i < 240; ++i)
        m_MasterServer.AddRow("big", HostRow("Big " + std::to_string(i), AddressCell({"10.0.0.7"}, 1900), 25000 + i));
    BitStream query;
    const uint8_t protocol[3] = {2, 0, 0};
    query.Write(LightweightDatabaseClient::kQueryId);
    query.WriteBytes(protocol, 3);
    query.WriteCompressedString("big");
    query.WriteCompressedString("");
    for (int i = 0; i < 12; ++i)
        elsewhere.Send(query, NetPriority::High, NetReliability::ReliableOrdered, 0, master, false);
    ASSERT_TRUE(PumpUntil({}, [&] { return m_MasterServer.GetPeer().GetQueuedMessageCount() >= 12; }));
    elsewhere.CloseConnection(master, false);
    // Building the answers can take longer than the link's time-out on a loaded machine, after which the
    // server drops the silent link and what waited for it: the amount waiting is watched while they are built.
    const NetAddress silent = elsewhere.GetOwnAddress();
    std::atomic<bool> built = false;
    size_t mostWaiting = 0;
    std::thread watcher(
        [&]
        {
            while (!built)
            {
                mostWaiting = std::max(mostWaiting, m_MasterServer.GetPeer().GetWaitingBytes(silent));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    m_MasterServer.Update();
    built = true;
    watcher.join();
    mostWaiting = std::max(mostWaiting, m_MasterServer.GetPeer().GetWaitingBytes(silent));
    EXPECT_GT(mostWaiting, 400000u) << "answers wait for the link";
    EXPECT_LE(mostWaiting, 4u << 20) << "what waits for one link is bounded";
}

// While one address holds every link the master server takes of it, a lister and a host of that address are
// refused: both hear why, and the host registers as soon as a link of its address is free again.
TEST_F(MasterServerTest, LinksRefusedForTheirAddressAreToldWhyAndMayTryAgain)
{
    const uint16_t port = m_MasterServer.GetPort();
    auto services = [&] { m_MasterServer.Update(); };
    std::vector<std::unique_ptr<NetPeer>> links;
    for (int i = 0; i < LocalMasterServer::kMaxLinksPerAddress; ++i)
    {
        links.push_back(std::make_unique<NetPeer>());
        ASSERT_TRUE(ConnectLink(*links.back(), "127.0.0.1")) << "link " << i;
    }

    LogCapture log;
    m_Peer->StartServer();
    Run(
        [](MasterServerInterface& master)
        {
            master.QueryHostList(kGameType);
            master.RegisterHost(kGameType, "Duel", "");
        });
    auto refusals = [&]
    {
        std::vector<std::string> messages = m_Peer->Messages();
        return std::count(messages.begin(), messages.end(), "OnFailedToConnectToMasterServer 18");
    };
    ASSERT_TRUE(Pump([&] { return refusals() == 2; })) << "the lister and the host";
    EXPECT_TRUE(log.Contains("The master server at 127.0.0.1:" + std::to_string(port) +
                             " refused the connection: it is full, or this address has as many connections to it "
                             "as it allows. Try again later."));
    EXPECT_FALSE(log.Contains("Unknown message from master server"));

    links.pop_back();
    ASSERT_TRUE(PumpUntil(
        {}, [&] { return m_MasterServer.GetPeer().NumberOfConnections() < LocalMasterServer::kMaxLinksPerAddress; },
        services));
    Run([](MasterServerInterface& master) { master.RegisterHost(kGameType, "Duel", ""); });
    ASSERT_TRUE(Pump([&] { return m_Peer->Heard("OnMasterServerEvent 3"); }));
    EXPECT_EQ(m_MasterServer.GetRowCount(kGameType), 1u);
}
