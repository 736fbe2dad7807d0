#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "Platform/NetKit/NetPeer.h"

// A connection tester on this machine, for tests and the loopback tool. A peer testing its public address sends
// 253 and its listening port: the tester connects back to that port (the tested peer sees a new connection from
// the tester) or, when that fails, answers 254. A peer testing its NAT asks the facilitator for a path to the
// tester; told so by the facilitator, the tester answers 108 and the NAT type it is set to report.
class LocalConnectionTester
{
public:
    static constexpr uint8_t kPublicAddressTestId = 253;
    static constexpr uint8_t kCannotConnectBackId = 254;
    static constexpr uint8_t kNATTypeId = 108;

    bool Start(uint16_t port, const std::string& bindHost, int maxConnections = 32);
    void Stop() { m_Peer.Shutdown(100); }
    // Connects to the facilitator, through which NAT tests reach the tester.
    bool ConnectToFacilitator(const NetAddress& facilitator);
    void SetReportedNATType(uint8_t type) { m_NATType = type; }
    void Update();
    uint16_t GetPort() const { return m_Peer.GetListeningPort(); }
    NetPeer& GetPeer() { return m_Peer; }

private:
    void ConnectBack(const NetPacket& request);
    void AnswerNATTest(const NetPacket& introduction);
    void Answer(uint8_t id, const uint8_t* body, size_t length, const NetAddress& to);

    NetPeer m_Peer;
    NetAddress m_Facilitator = NetAddress::Unassigned();
    uint8_t m_NATType = 1;
    std::map<NetAddress, NetAddress> m_RequesterOfTarget; // connect-back target -> the peer that asked
};
