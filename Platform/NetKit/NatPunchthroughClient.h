#pragma once
#include <cstdint>
#include <vector>

#include "Platform/NetKit/NetPeer.h"

// Opens a path through address-translating routers between this peer and another peer of the kit, with the
// help of a facilitator both are connected to: the facilitator tells each side the other's public address and
// both send probe datagrams until one is answered. The outcome arrives at the owner as a message: 69 (the target
// is not connected to the facilitator; its 64-bit identity follows), 73 (no answer; one bit tells whether this
// peer started the attempt) or 74 (success, from the other peer's address; byte 1 is 1 on the starting side).
// Only the facilitator this client uses says where to punch and that a target is not connected (69) or lost (71):
// the same ids from any other system are dropped.
class NatPunchthroughClient : public NetPeerPlugin
{
public:
    // Kit messages of the protocol (between peers of the kit, never seen by owners).
    static constexpr uint8_t kRequestId = 60;   // client -> facilitator: target identity
    static constexpr uint8_t kConnectToId = 61; // facilitator -> both: other's address, identity, initiator flag
    static constexpr uint8_t kProbeId = 62;     // datagram between the two: sender identity, reply flag
    static constexpr uint64_t kAttemptMs = 2000;
    static constexpr uint64_t kProbeIntervalMs = 50;

    // Asks the facilitator to open a path to the target (it becomes the facilitator this client listens to).
    // False when the peer is not connected to it.
    bool OpenNAT(const NetGuid& target, const NetAddress& facilitator);
    // The facilitator whose introductions this client follows.
    void SetFacilitator(const NetAddress& facilitator) { m_Facilitator = facilitator; }

    ~NatPunchthroughClient() override
    {
        if (m_Peer)
            m_Peer->DetachPlugin(this);
    }
    void OnAttach(NetPeer& peer) override { m_Peer = &peer; }
    void OnDetach(NetPeer&) override;
    void Update(NetPeer& peer) override;
    bool OnReceive(NetPeer& peer, NetPacket& packet) override;

private:
    struct Attempt
    {
        NetAddress address;
        NetGuid guid;
        bool initiator = false;
        uint64_t deadline = 0;
        uint64_t nextProbe = 0;
    };

    void StartAttempt(NetPeer& peer, NetPacket& packet);
    void AnswerProbe(NetPeer& peer, NetPacket& packet);
    void SendProbe(NetPeer& peer, const NetAddress& address, bool isReply);
    void Finish(NetPeer& peer, size_t index, bool succeeded);

    NetPeer* m_Peer = nullptr;
    NetAddress m_Facilitator;
    std::vector<Attempt> m_Attempts;
};
