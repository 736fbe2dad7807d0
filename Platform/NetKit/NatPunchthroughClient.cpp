/*
 * Runs NAT punch-through attempts for the NetPeer it is attached to as a plug-in. OpenNAT asks the
 * facilitator to introduce a target. The facilitator's kConnectToId, taken in OnReceive, adds an
 * Attempt. Each Update, run by NetPeer::Receive, probes that address every kProbeIntervalMs until
 * a matching probe arrives or the deadline passes. Finish pushes the outcome back into the peer,
 * and the owner receives it in a later Receive. OnAttach sets m_Peer, and OnDetach clears it along
 * with the attempts.
 */
#include "Platform/NetKit/NatPunchthroughClient.h"

#include "Platform/NetKit/BitStream.h"

bool NatPunchthroughClient::OpenNAT(const NetGuid& target, const NetAddress& facilitator)
{
    // Fails when the plug-in is not attached or has no connection to the facilitator;
    // m_Facilitator is then left unchanged.
    if (!m_Peer || !m_Peer->IsConnected(facilitator))
        return false;
    // Set before sending so that the facilitator's answer passes the check in OnReceive.
    m_Facilitator = facilitator;
    BitStream request;
    request.Write(kRequestId);
    request.Write(target.value);
    return m_Peer->Send(request, NetPriority::High, NetReliability::ReliableOrdered, 0, facilitator, false);
}

void NatPunchthroughClient::OnDetach(NetPeer&)
{
    m_Peer = nullptr;
    m_Attempts.clear();
}

void NatPunchthroughClient::Update(NetPeer& peer)
{
    uint64_t now = GetNetTime();
    // Walks backwards because Finish erases entry i; entries still to be visited keep their
    // indices.
    for (size_t i = m_Attempts.size(); i-- > 0;)
    {
        Attempt& attempt = m_Attempts[i];
        // The test is strictly past: an attempt started at 1000 has a deadline of 3000, still
        // probes at 3000, and fails on the first Update after it.
        if (now > attempt.deadline)
            Finish(peer, i, false);
        else if (now >= attempt.nextProbe)
        {
            SendProbe(peer, attempt.address, false);
            attempt.nextProbe = now + kProbeIntervalMs;
        }
    }
}

bool NatPunchthroughClient::OnReceive(NetPeer& peer, NetPacket& packet)
{
    // Only the facilitator, over its connection, says where to punch: a datagram or another system could name any
    // address.
    bool isFromFacilitator = !packet.isUnconnected && !packet.isNotification && packet.systemAddress == m_Facilitator;
    switch (packet.Id())
    {
    case kConnectToId:
        if (isFromFacilitator)
            StartAttempt(peer, packet);
        // Consumed even when not from the facilitator, so the owner never receives an introduction
        // from anyone else.
        return true;
    case kProbeId:
        // Probes travel as raw datagrams (SendProbe), so only unconnected ones are answered.
        if (packet.isUnconnected)
            AnswerProbe(peer, packet);
        return true;
    case kNetIdNatTargetNotConnected:
    case kNetIdNatTargetConnectionLost:
        // The facilitator's answers reach the owner as this client's; the kit drops them from anyone else.
        packet.isNotification = packet.isNotification || isFromFacilitator;
        return false;
    default:
        return false;
    }
}

void NatPunchthroughClient::StartAttempt(NetPeer& peer, NetPacket& packet)
{
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    Attempt attempt;
    // A malformed introduction adds no attempt.
    if (!attempt.address.Read(message) || !message.Read(attempt.guid.value) || !message.Read(attempt.initiator))
        return;
    uint64_t now = GetNetTime();
    attempt.deadline = now + kAttemptMs;
    attempt.nextProbe = now;
    m_Attempts.push_back(attempt);
    // Because nextProbe is now, this Update sends the first probe at once; it also ages the other
    // attempts.
    Update(peer);
}

void NatPunchthroughClient::AnswerProbe(NetPeer& peer, NetPacket& packet)
{
    BitStream message(packet.data.data() + 1, packet.Length() - 1);
    uint64_t sender = 0;
    bool isReply = false;
    if (!message.Read(sender) || !message.Read(isReply))
        return;
    // The other side may probe before this side heard from the facilitator: answer every probe.
    if (!isReply)
        SendProbe(peer, packet.systemAddress, true);
    // Only the first attempt matching both the address and the identity finishes.
    for (size_t i = 0; i < m_Attempts.size(); ++i)
        if (m_Attempts[i].address == packet.systemAddress && m_Attempts[i].guid.value == sender)
        {
            Finish(peer, i, true);
            return;
        }
}

void NatPunchthroughClient::SendProbe(NetPeer& peer, const NetAddress& address, bool isReply)
{
    BitStream probe;
    probe.Write(kProbeId);
    probe.Write(peer.GetGuid().value);
    probe.Write(isReply);
    // SendRawDatagram wraps the probe as kit data, which the receiving peer queues as unconnected.
    peer.SendRawDatagram(probe.GetData(), probe.GetNumberOfBytesUsed(), address);
}

void NatPunchthroughClient::Finish(NetPeer& peer, size_t index, bool succeeded)
{
    // The attempt is copied before the erase because a reference to it would dangle.
    Attempt attempt = m_Attempts[index];
    m_Attempts.erase(m_Attempts.begin() + static_cast<std::ptrdiff_t>(index));
    auto result = std::make_unique<NetPacket>();
    result->systemAddress = attempt.address;
    result->guid = attempt.guid;
    if (succeeded)
        result->data = {kNetIdNatPunchthroughSucceeded, static_cast<uint8_t>(attempt.initiator ? 1 : 0)};
    else
        result->data = {kNetIdNatPunchthroughFailed, static_cast<uint8_t>(attempt.initiator ? 0x80 : 0)};
    peer.PushPacket(std::move(result));
}
