#include "Platform/NetKit/LocalConnectionTester.h"

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NatPunchthroughClient.h"

bool LocalConnectionTester::Start(uint16_t port, const std::string& bindHost, int maxConnections)
{
    if (!m_Peer.Startup(maxConnections, 5, port, bindHost))
        return false;
    m_Peer.SetMaximumIncomingConnections(maxConnections);
    return true;
}

bool LocalConnectionTester::ConnectToFacilitator(const NetAddress& facilitator)
{
    m_Facilitator = facilitator;
    return m_Peer.Connect(facilitator.ToString(false), facilitator.port, "");
}

void LocalConnectionTester::Answer(uint8_t id, const uint8_t* body, size_t length, const NetAddress& to)
{
    BitStream message;
    message.Write(id);
    message.WriteBytes(body, length);
    m_Peer.Send(message, NetPriority::High, NetReliability::ReliableOrdered, 0, to, false);
}

void LocalConnectionTester::Update()
{
    while (std::unique_ptr<NetPacket> packet = m_Peer.Receive())
    {
        auto requester = m_RequesterOfTarget.find(packet->systemAddress);
        if (packet->Id() == kPublicAddressTestId)
            ConnectBack(*packet);
        else if (packet->Id() == NatPunchthroughClient::kConnectToId && packet->systemAddress == m_Facilitator)
            AnswerNATTest(*packet);
        else if (requester != m_RequesterOfTarget.end() && packet->Id() == kNetIdConnectionAccepted)
        {
            // The tested peer saw the tester arrive; the link has served its purpose.
            m_Peer.CloseConnection(packet->systemAddress, true);
            m_RequesterOfTarget.erase(requester);
        }
        else if (requester != m_RequesterOfTarget.end() &&
                 (packet->Id() == kNetIdConnectionAttemptFailed || packet->Id() == kNetIdNoFreeIncomingConnections ||
                  packet->Id() == kNetIdConnectionBanned || packet->Id() == kNetIdInvalidPassword))
        {
            Answer(kCannotConnectBackId, nullptr, 0, requester->second);
            m_RequesterOfTarget.erase(requester);
        }
    }
}

void LocalConnectionTester::ConnectBack(const NetPacket& request)
{
    BitStream message(request.data.data() + 1, request.Length() - 1);
    int32_t port = 0;
    if (!message.Read(port) || port < 1 || port > 65535)
        return;
    NetAddress target{request.systemAddress.binaryAddress, static_cast<uint16_t>(port)};
    if (m_Peer.Connect(target.ToString(false), target.port, "", 2, 250))
        m_RequesterOfTarget[target] = request.systemAddress;
    else
        Answer(kCannotConnectBackId, nullptr, 0, request.systemAddress);
}

void LocalConnectionTester::AnswerNATTest(const NetPacket& introduction)
{
    BitStream message(introduction.data.data() + 1, introduction.Length() - 1);
    NetAddress tested;
    if (!tested.Read(message))
        return;
    Answer(kNATTypeId, &m_NATType, 1, tested);
}
