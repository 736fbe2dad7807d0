#pragma once
#include "Platform/NetKit/NatPunchthroughClient.h"
#include "Platform/NetKit/NetPeer.h"

// Finds out how reachable this device is with the help of a tester service: a NAT test (mode 1) asks the
// facilitator for a path to the tester, which answers with the NAT type it saw; a public-address test (mode 2)
// asks the tester to connect back to the network manager's listening port. Runs on its own peer; owned by the
// network manager, which calls Update once per frame. Status: -1 not finished, -2 failed or timed out, 2 the
// tester reached this peer's public address, 3 it could not, 5 to 8 the NAT types 3, 4, 1 and 2.
class ConnectionTester
{
public:
    enum Mode
    {
        kNoTest = 0,
        kNATTest = 1,
        kPublicAddressTest = 2,
    };
    static constexpr double kTimeoutSeconds = 10.0;

    ConnectionTester(const NetAddress& tester, const NetAddress& facilitator, int listenPort, int debugLevel);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Starts its peer and connects to what the mode needs; false (reported) when that cannot start.
    bool Start(int mode, double startTime);
    // Handles the tester's and the facilitator's answers; the status.
    int Update(double now);
    // The network manager saw the tester connect to its listening port.
    void Succeed();
    const NetAddress& GetTesterAddress() const { return m_Tester; }
    int GetStatus() const { return m_Status; }

private:
    void HandleConnected(const NetPacket& packet);
    void Finish(int status, int blockMs);
    void HandleNATType(const NetPacket& packet);

    NetPeer m_Peer;
    NatPunchthroughClient m_NATClient;
    NetAddress m_Tester;
    NetAddress m_Facilitator;
    NetGuid m_TesterGuid;
    int m_ListenPort;
    int m_DebugLevel;
    int m_Mode = kNoTest;
    int m_Status = -1;
    double m_StartTime = 0;
    bool m_IsTesterConnected = false;
    bool m_IsFacilitatorConnected = false;
};
