#pragma once
#include <cstdint>

// Which vertex channel feeds each of the 29 shader input slots of a GPU program (-1 unbound), with the masks of
// bound slots and used channels. Valid while every binding is the fixed-function pairing (vertex to slot 1,
// normal 3, colour 2, texture coordinates 5 and 6, tangent 7), so the program can use the device's usual arrays.
struct VertexChannelMap
{
    enum
    {
        kSlotCount = 29
    };
    int8_t channelForSlot[kSlotCount];
    uint32_t slotMask = 0;
    uint32_t channelMask = 0;
    bool isValid = true;

    VertexChannelMap();
    void Bind(int channel, int slot);
    void Unbind(int slot);
    void MergeFrom(const VertexChannelMap& other);

private:
    void Recompute();
};
