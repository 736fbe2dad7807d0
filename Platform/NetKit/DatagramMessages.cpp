#include "Platform/NetKit/DatagramMessages.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
// How far a message command of the transport is on its channel past the next message the receiving transport waits
// for there: 0 for that one (or a part of it) and for unsequenced ones; 1 to 0x7FFF for one the transport would keep
// out of order until those before it arrive; from 0x8000 on, for one it has already (behind).
uint16_t GetDistance(const ENetProtocol& command, uint16_t next)
{
    uint16_t sequence = ENET_NET_TO_HOST_16(command.header.reliableSequenceNumber);
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK)
    {
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        return 0;
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        sequence = ENET_NET_TO_HOST_16(command.sendFragment.startSequenceNumber);
        break;
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        // They carry the number of the last reliable message before them.
        ++sequence;
        break;
    default:
        break;
    }
    return static_cast<uint16_t>(sequence - next);
}

// The bytes of the message a command carries; false for commands that carry none.
bool GetMessageBytes(const ENetProtocol& command, size_t& bytes)
{
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK)
    {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        bytes = ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        return true;
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        bytes = ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
        return true;
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        bytes = ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
        return true;
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        bytes = ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
        return true;
    default:
        return false;
    }
}
} // namespace

bool FitMessages(const ENetPeer& peer, uint8_t* data, size_t& length, size_t& budget, ChannelCuts& cuts)
{
    if (length < 2)
        return false;
    uint16_t header = static_cast<uint16_t>(data[0] << 8 | data[1]);
    if ((header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0)
        return false;
    const size_t headerSize = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    // Reliable messages kept in order on each channel in this datagram.
    std::array<uint16_t, 64> keptInOrder{};
    size_t kept = headerSize;
    bool isCut = false;
    for (size_t offset = headerSize; offset < length;)
    {
        uint8_t type = data[offset] & ENET_PROTOCOL_COMMAND_MASK;
        size_t size = type < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(type) : 0;
        if (size == 0 || length - offset < size)
            return false;
        ENetProtocol command;
        memcpy(&command, data + offset, size);
        size_t messageBytes = 0;
        bool isMessage = GetMessageBytes(command, messageBytes);
        size_t commandBytes = size + messageBytes;
        if (length - offset < commandBytes)
            return false;
        bool isKept = !isMessage;
        uint8_t channel = command.header.channelID;
        if (isMessage && channel < std::min<size_t>(peer.channelCount, keptInOrder.size()))
        {
            bool isReliable =
                type == ENET_PROTOCOL_COMMAND_SEND_RELIABLE || type == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT;
            uint16_t next =
                static_cast<uint16_t>(peer.channels[channel].incomingReliableSequenceNumber + 1 + keptInOrder[channel]);
            uint16_t distance = GetDistance(command, next);
            uint64_t bit = uint64_t{1} << channel;
            // The channel has moved past the message it awaited when it was cut: that message came (a message in parts
            // once its last part did).
            if ((cuts.channels & bit) != 0 && next != cuts.awaited[channel])
                cuts.channels &= ~bit;
            size_t cost = messageBytes + kQueuedMessageOverhead;
            if (distance >= 0x8000)
                isKept = isReliable;
            else if (distance > 0 && ((cuts.channels & bit) != 0 || distance > kMaxMessagesAhead))
                isKept = false;
            else
            {
                isCut = isCut || cost > budget;
                isKept = !isCut;
                if (isKept)
                    budget -= cost;
                if (!isKept && isReliable && (cuts.channels & bit) == 0)
                {
                    cuts.channels |= bit;
                    cuts.awaited[channel] = next;
                }
                if (isKept && type == ENET_PROTOCOL_COMMAND_SEND_RELIABLE && distance == 0)
                    ++keptInOrder[channel];
            }
        }
        if (isKept)
        {
            if (kept != offset)
                memmove(data + kept, data + offset, commandBytes);
            kept += commandBytes;
        }
        offset += commandBytes;
    }
    length = kept;
    return kept > headerSize;
}
