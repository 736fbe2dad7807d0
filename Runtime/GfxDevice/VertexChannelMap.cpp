/*
 * Records which channel feeds each slot. After every change it rebuilds the slot and channel masks
 * and checks whether all bindings still match the fixed-function pairing.
 */
#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace
{
// The slot each vertex channel feeds in the fixed-function layout.
const int kIdentitySlot[6] = {1, 3, 2, 5, 6, 7};
} // namespace

VertexChannelMap::VertexChannelMap()
{
    for (int8_t& channel : channelForSlot)
        channel = -1;
}

void VertexChannelMap::Bind(int channel, int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    channelForSlot[slot] = static_cast<int8_t>(channel);
    Recompute();
}

void VertexChannelMap::Unbind(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    channelForSlot[slot] = -1;
    Recompute();
}

void VertexChannelMap::MergeFrom(const VertexChannelMap& other)
{
    // Only slots that the other map binds are copied; slots bound here but unbound there keep
    // their channel.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (other.slotMask & (1u << slot))
            channelForSlot[slot] = other.channelForSlot[slot];
    Recompute();
}

void VertexChannelMap::Recompute()
{
    slotMask = 0;
    channelMask = 0;
    isValid = true;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const int channel = channelForSlot[slot];
        if (channel < 0)
            continue;
        slotMask |= 1u << slot;
        if (channel < 32)
            channelMask |= 1u << channel;
        // Normal (channel 1) on slot 3 keeps the map valid, while on slot 4 it makes it invalid.
        // Any channel above 5 always invalidates it.
        if (channel >= 6 || kIdentitySlot[channel] != slot)
            isValid = false;
    }
}
