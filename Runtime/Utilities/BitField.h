#pragma once

// A 32-bit set of flags stored as one unsigned word ("m_Bits"), such as a mask of layers.
struct BitField
{
    unsigned int m_Bits;

    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Bits, "m_Bits"); }
};
