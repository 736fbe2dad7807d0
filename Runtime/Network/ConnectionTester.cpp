// Runs one reachability test on a private peer. Start connects to the tester (and, for the NAT
// test, to the facilitator), HandleConnected answers each accepted link, and Update drains packets
// and turns each answer or failure into a final status through Finish. Once the mode is back at
// kNoTest, Update returns the stored status without reading packets.
#define OXBEL_LOG_FILE "Runtime/Network/NetworkManager"
#include "Runtime/Network/ConnectionTester.h"

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/NetworkLog.h"

namespace
{
constexpr uint8_t kPublicAddressTestId = 253;
constexpr uint8_t kCannotConnectBackId = 254;
constexpr uint8_t kNATTypeId = 108;
// Tester status by the NAT type (1 to 4) the tester reports.
constexpr int kStatusOfNATType[5] = {-2, 7, 8, 5, 6};
} // namespace

ConnectionTester::ConnectionTester(const NetAddress& tester, const NetAddress& facilitator, int listenPort,
                                   int debugLevel)
    : m_Tester(tester), m_Facilitator(facilitator), m_ListenPort(listenPort), m_DebugLevel(debugLevel)
{
}

ConnectionTester::~ConnectionTester()
{
    m_Peer.DetachPlugin(&m_NATClient);
    m_Peer.Shutdown(0);
}

bool ConnectionTester::Start(int mode, double startTime)
{
    m_Mode = mode;
    m_StartTime = startTime;
    // Status -1 means running until an answer, a failure or the timeout replaces it.
    m_Status = -1;
    if (!m_Peer.Startup(2, 5, 0) || !m_Peer.Connect(m_Tester.ToString(false), m_Tester.port, "") ||
        (mode == kNATTest && !m_Peer.Connect(m_Facilitator.ToString(false), m_Facilitator.port, "")))
    {
        NETWORK_ERROR("Failed to start the connection test to %s", m_Tester.ToString().c_str());
        m_Mode = kNoTest;
        m_Status = -2;
        return false;
    }
    // The NAT client is attached only for the NAT test, after both connections have been
    // requested.
    if (mode == kNATTest)
        m_Peer.AttachPlugin(&m_NATClient);
    return true;
}

void ConnectionTester::Finish(int status, int blockMs)
{
    m_Status = status;
    m_Mode = kNoTest;
    m_Peer.Shutdown(blockMs);
}

void ConnectionTester::Succeed()
{
    // Blocks up to 200 ms while the peer shuts down, the same as when the tester reports it cannot
    // connect back.
    Finish(2, 200);
}

int ConnectionTester::Update(double now)
{
    // The timeout is checked first, so a test running past ten seconds fails even when answers are
    // waiting. Clearing the mode makes later calls return -2.
    if (m_Mode != kNoTest && now - m_StartTime > kTimeoutSeconds)
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Timeout during connection test");
        m_Mode = kNoTest;
        m_Status = -2;
        return -2;
    }
    if (!m_Peer.IsActive() || m_Mode == kNoTest)
        return m_Status;
    while (std::unique_ptr<NetPacket> packet = m_Peer.Receive())
    {
        // Taken before the switch so that a failed attempt can tell which of the two links failed.
        bool fromFacilitator = packet->systemAddress == m_Facilitator;
        switch (packet->Id())
        {
        case kNetIdConnectionAccepted:
            HandleConnected(*packet);
            break;
        case kNetIdConnectionAttemptFailed:
            if (fromFacilitator)
                NETWORK_ERROR("ConnectionTester is unable to connect to the facilitator, test finished.");
            else
                NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connection tester failed to connect to %s",
                            packet->systemAddress.ToString().c_str());
            Finish(-2, 0);
            break;
        case kNetIdNoFreeIncomingConnections:
            NETWORK_ERROR("The facilitator is not accepting new connections, test finished.");
            Finish(-2, 0);
            break;
        case kNetIdConnectionLost:
            NETWORK_ERROR("Connection Tester lost connection with facilitator.");
            Finish(-2, 0);
            break;
        case kNetIdDisconnection:
        case kNetIdConnectionBanned:
            Finish(-2, 0);
            break;
        case kNATTypeId:
            HandleNATType(*packet);
            break;
        case kCannotConnectBackId:
            Finish(3, 200);
            break;
        // Unknown ids are only logged; they do not end the test.
        default:
            NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "ConnectionTester received invalid message type %d from %s",
                        packet->Id(), packet->systemAddress.ToString().c_str());
            break;
        }
    }
    return m_Status;
}

void ConnectionTester::HandleConnected(const NetPacket& packet)
{
    if (packet.systemAddress == m_Facilitator)
        m_IsFacilitatorConnected = true;
    else
    {
        m_IsTesterConnected = true;
        m_TesterGuid = packet.guid;
    }
    // The public-address test has only the tester link, so the request goes out as soon as that
    // link is accepted. It carries the listening port as a 32-bit integer.
    if (m_Mode == kPublicAddressTest && m_IsTesterConnected)
    {
        BitStream request;
        request.Write(kPublicAddressTestId);
        request.Write(static_cast<int32_t>(m_ListenPort));
        m_Peer.Send(request, NetPriority::High, NetReliability::Reliable, 0, m_Tester, false);
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Connection Tester requesting test on external IP and port %d",
                    m_ListenPort);
    }
    // The NAT test needs both links: the path to the tester is opened through the facilitator.
    if (m_Mode == kNATTest && m_IsTesterConnected && m_IsFacilitatorConnected)
    {
        NETWORK_LOG(m_DebugLevel, kNetworkDebugInfo, "Starting NAT connection test\n");
        m_NATClient.OpenNAT(m_TesterGuid, m_Facilitator);
    }
}

void ConnectionTester::HandleNATType(const NetPacket& packet)
{
    // The NAT type is the byte after the message id. A packet holding only the id reads as type 0
    // and fails.
    int type = packet.Length() > 1 ? packet.data[1] : 0;
    int status = type >= 1 && type <= 4 ? kStatusOfNATType[type] : -2;
    if (status == -2)
        NETWORK_ERROR("Connection Tester returned invalid NAT type.");
    Finish(status, 0);
}
