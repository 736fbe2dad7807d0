#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

typedef struct _ENetPeer ENetPeer;

// What the peer takes of a connected system's datagram before the transport sees it; the peer's own helper, which
// works on the transport's wire form.

// What a queued message holds besides its bytes (the packet around them, the heap's share of its two blocks, its
// place in the queue), counted with them: a flood of tiny messages would otherwise hold many times the bound.
constexpr size_t kQueuedMessageOverhead = 128;
// Sequence numbers a message may be ahead of the next one its channel waits for and still be kept out of order (see
// FitMessages); those further ahead are dropped and sent again.
constexpr uint16_t kMaxMessagesAhead = 256;

// The channels of a connected system cut here: a reliable message of each was dropped, and it takes none past the
// message it awaited then until that message has come, plain or in parts.
struct ChannelCuts
{
    uint64_t channels = 0;              // a bit per channel
    std::array<uint16_t, 64> awaited{}; // the sequence number each cut channel awaited when it was cut
};

// Cuts the messages of a datagram that peer sent (length bytes at data) to what budget allows, each counted as it
// will wait for the owner (its bytes and kQueuedMessageOverhead): from the first on, those that fit stay and the
// rest are dropped, so that the transport neither acknowledges nor keeps them and their sender sends them again.
// Acknowledgements, pings and the other commands always stay, and so do reliable messages the transport has already
// (it acknowledges them again). The transport keeps a message that comes before those preceding it in a list it
// walks for each, so a channel takes none more than kMaxMessagesAhead past the one it waits for, and none past it
// while it is cut (see ChannelCuts). budget goes down by what stayed, length becomes what is left. False when
// nothing is left for the transport: no command, or the datagram is damaged or compressed (which the transport drops
// too).
bool FitMessages(const ENetPeer& peer, uint8_t* data, size_t& length, size_t& budget, ChannelCuts& cuts);
