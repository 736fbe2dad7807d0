// Connects a client to a server by NAT punch-through through a facilitator, or by pinging a list
// of addresses and connecting to whichever answers first; it also runs connection tests and queued
// pings. ConnectThroughNAT enables the NAT plugin and connects to the facilitator.
// StartNATPunchthrough then asks the facilitator to open the target, and HandleNATResult either
// connects or fails the attempt. ConnectToFirstAnswering marks an attempt pending, HandlePong
// connects to the first address that answers, and UpdateNATAttempt fails the attempt after
// kNATAttemptSeconds. Pings run one at a time on m_PingThread, fed from m_PingQueue by
// UpdatePings.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Platform/NetKit/NetPeer.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"

// NAT punch-through through the facilitator, connecting to the first address that answers a ping, connection
// tests and the ping thread.

const char* const NetworkManager::kDefaultFacilitatorHost = "127.0.0.1";
const char* const NetworkManager::kDefaultTesterHost = "127.0.0.1";

namespace
{
// How long UpdateNATAttempt waits for a pong after ConnectToFirstAnswering before failing the
// attempt with -5.
constexpr double kNATAttemptSeconds = 5.0;
} // namespace

void NetworkManager::SetUseNAT(bool useNAT)
{
    // Returning when the flag is unchanged means the plugin is attached or detached only when the
    // flag actually changes.
    if (useNAT == m_UseNAT)
        return;
    m_UseNAT = useNAT;
    if (useNAT)
        m_Peer->AttachPlugin(&m_NATClient);
    else
        m_Peer->DetachPlugin(&m_NATClient);
}

NetAddress NetworkManager::GetFacilitatorAddress(bool resolve)
{
    // The default host is resolved only when no address is set yet and the caller asked for it. A
    // failed resolve leaves the address zero, so a later call with resolve true tries again.
    if (m_FacilitatorAddress == NetAddress::Zero() && resolve &&
        !ResolveNetAddress(kDefaultFacilitatorHost, kDefaultFacilitatorPort, m_FacilitatorAddress))
    {
        m_FacilitatorAddress = NetAddress::Zero();
        NETWORK_ERROR("Cannot resolve facilitator address, make sure you are connected to the internet before "
                      "attempting operations which require access to the facilitator (like connection testing) or "
                      "set the address to something accessible to you.");
    }
    return m_FacilitatorAddress;
}

bool NetworkManager::IsFacilitator(const NetAddress& address) const
{
    // A zero facilitator matches no address, so nothing counts as the facilitator before one is
    // known.
    return !(m_FacilitatorAddress == NetAddress::Zero()) && address == m_FacilitatorAddress;
}

void NetworkManager::ChangeFacilitator(const NetAddress& address)
{
    // The connection state is read before the old connection is closed, so the new facilitator is
    // connected only if the old one was.
    bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress);
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    m_NATClient.SetFacilitator(address);
    if (wasConnected &&
        !m_Peer->Connect(address.ToString(false), address.port, "", kConnectAttempts, kConnectIntervalMs))
        NETWORK_ERROR("Internal problem connecting to new facilitator address");
}

bool NetworkManager::ReconnectToFacilitator()
{
    NetAddress facilitator = GetFacilitatorAddress(true);
    m_NATClient.SetFacilitator(facilitator);
    // The NAT client is handed the facilitator even when it is zero; in that case this returns
    // false without trying to connect.
    return !(facilitator == NetAddress::Zero()) &&
           m_Peer->Connect(facilitator.ToString(false), facilitator.port, "", kConnectAttempts, kConnectIntervalMs);
}

int NetworkManager::ConnectThroughNAT(const NetGuid& target, const std::string& password)
{
    m_Connecting = true;
    // -3 is returned both when the peer cannot start and when the facilitator cannot be reached. 0
    // means the attempt has begun, and later packets carry it on.
    if (!StartPeerAsClient())
        return -3;
    SetUseNAT(true);
    m_NATTarget = target;
    m_ServerPassword = password;
    if (!ReconnectToFacilitator())
    {
        NETWORK_ERROR("%s", kConnectFailedMessage);
        return -3;
    }
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Running as client. No player ID set yet.");
    return 0;
}

int NetworkManager::ConnectToFirstAnswering(const std::vector<std::string>& addresses, int port,
                                            const std::string& password)
{
    m_Connecting = true;
    // The port is checked before the cast to uint16_t below, so 70000 fails here instead of
    // wrapping to 4464.
    bool pinged = port >= 1 && port <= 65535 && StartPeerAsClient();
    // Pinging stops at the first address whose ping fails, and that single failure fails the whole
    // call.
    for (size_t i = 0; pinged && i < addresses.size(); ++i)
        pinged = m_Peer->Ping(addresses[i], static_cast<uint16_t>(port));
    // An empty list sends no ping and leaves pinged true, so it has to be refused here.
    if (!pinged || addresses.empty())
    {
        NETWORK_ERROR("%s", kConnectFailedMessage);
        return -3;
    }
    m_ServerPassword = password;
    m_NATAttemptPending = true;
    m_NATAttemptStart = GetTimeSinceStartup();
    return 0;
}

void NetworkManager::UpdateNATAttempt(double now)
{
    // Nothing happens unless an attempt is pending and more than five seconds have passed. An
    // attempt started at 10.0 fails at the first update after 15.0.
    if (!m_NATAttemptPending || now - m_NATAttemptStart <= kNATAttemptSeconds)
        return;
    m_NATAttemptPending = false;
    FailToConnect(-5, "Unable to connect internally to NAT target(s), no response.");
}

void NetworkManager::HandlePong(const NetPacket& packet)
{
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Received pong from %s", packet.systemAddress.ToString().c_str());
    // Outside an attempt, pongs are only logged. Within one, the flag is cleared first, so only
    // the first answer is connected to and later pongs are ignored.
    if (!m_NATAttemptPending)
        return;
    m_NATAttemptPending = false;
    Connect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword);
}

void NetworkManager::StartNATPunchthrough(const NetPacket& packet)
{
    std::string facilitator = packet.systemAddress.ToString();
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connected to facilitator at %s\n", facilitator.c_str());
    NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Doing NAT punch through to %s using %s\n",
                m_NATTarget.ToString().c_str(), facilitator.c_str());
    // The facilitator is taken from the packet's sender; the target is the one stored by
    // ConnectThroughNAT.
    m_NATClient.OpenNAT(m_NATTarget, packet.systemAddress);
}

void NetworkManager::HandleNATResult(const NetPacket& packet, uint8_t id)
{
    // Skips the first byte, the message id, which arrives separately as id.
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    std::string sender = packet.systemAddress.ToString();
    NetGuid target;
    bool startedHere = false;
    switch (id)
    {
    case kNetIdNatTargetNotConnected:
        message.Read(target.value);
        FailToConnect(id, Format("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                                 sender.c_str()));
        break;
    case kNetIdNatTargetConnectionLost:
        message.Read(target.value);
        FailToConnect(id, Format("Connection to target %s lost\n", target.ToString().c_str()));
        break;
    case kNetIdNatPunchthroughFailed:
        message.Read(startedHere);
        if (startedHere)
            FailToConnect(id, Format("Initiating NAT punchthrough attempt to target %s failed\n",
                                     packet.guid.ToString().c_str()));
        else
            NETWORK_ERROR("Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
        break;
    // Any other id counts as success. A nonzero second byte means this side started the
    // punch-through and should now connect; otherwise the connection came in from the other side.
    default: // 74
        if (packet.Length() < 2 || packet.data[1] == 0)
        {
            NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Successfully accepted NAT punchthrough connection from %s\n",
                        sender.c_str());
            break;
        }
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Successfully performed NAT punchthrough to %s\n", sender.c_str());
        // Stored before connecting; state updates and remove requests elsewhere in this code
        // compare against or send to m_ServerAddress.
        m_ServerAddress = packet.systemAddress;
        if (!m_Peer->Connect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword,
                             kConnectAttempts, kConnectIntervalMs))
            NETWORK_ERROR("%s", kConnectFailedMessage);
        break;
    }
}

int NetworkManager::TestConnection(int mode)
{
    // While an earlier test is still marked as started (-1), the call only reports that status
    // instead of starting another test.
    if (m_Tester && m_TesterStatus == -1)
        return m_TesterStatus;
    // A failed resolve leaves the tester address zero, and the tester is still created with it.
    if (m_TesterAddress == NetAddress::Zero() &&
        !ResolveNetAddress(kDefaultTesterHost, kDefaultTesterPort, m_TesterAddress))
        m_TesterAddress = NetAddress::Zero();
    // Only the NAT test needs the facilitator, which is resolved here if it is not known yet.
    NetAddress facilitator = mode == ConnectionTester::kNATTest ? GetFacilitatorAddress(true) : NetAddress::Zero();
    m_Tester =
        std::make_unique<ConnectionTester>(m_TesterAddress, facilitator, m_Peer->GetListeningPort(), m_DebugLevel);
    // -1 marks a test that started, -2 one whose start failed.
    m_TesterStatus = m_Tester->Start(mode, GetTimeSinceStartup()) ? -1 : -2;
    return m_TesterStatus;
}

PingTime* NetworkManager::Ping(const std::string& address)
{
    // Retain adds the queue's reference. UpdatePings hands that reference to the ping thread, and
    // StopConnectionTestAndPings releases it for records still queued.
    PingTime* record = new PingTime(address);
    record->Retain(); // the queue's reference, handed on to the ping thread
    m_PingQueue.push_back(record);
    return record;
}

void* NetworkManager::PingThreadEntry(void* record)
{
    PingThread(*static_cast<PingTime*>(record));
    return nullptr;
}

void NetworkManager::UpdatePings()
{
    // Only one ping runs at a time: the next record starts only when the queue has one and the
    // thread is idle.
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // Joins the finished previous run before the thread object is reused.
    m_PingThread.WaitForExit(false);
    PingTime* next = m_PingQueue.front();
    m_PingQueue.erase(m_PingQueue.begin());
    m_PingThread.Run(&PingThreadEntry, next);
}

void NetworkManager::StopConnectionTestAndPings()
{
    // Clearing the tester and setting the status to -1 lets the next TestConnection start a fresh
    // test.
    m_Tester.reset();
    m_TesterStatus = -1;
    // The running ping is waited for, not cancelled; only records still in the queue are released
    // here.
    m_PingThread.WaitForExit(false);
    for (PingTime* record : m_PingQueue)
        record->Release();
    m_PingQueue.clear();
}
