#pragma once
#include <cstdint>
#include <cstring>

#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/MetaFlags.h"

// Colour with 8-bit channels, r, g, b, a bytes in that memory order (vertex colours, packed pixels).
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each channel clamped to [0, 1], scaled by 255 and rounded half up.
    explicit ColorRGBA32(const ColorRGBAf& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    bool operator==(const ColorRGBA32& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

    // The four bytes as one native 32-bit word.
    uint32_t GetPacked() const
    {
        uint32_t packed;
        std::memcpy(&packed, &r, sizeof(packed));
        return packed;
    }
    void SetPacked(uint32_t packed) { std::memcpy(&r, &packed, sizeof(packed)); }

    ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0F, g / 255.0F, b / 255.0F, a / 255.0F); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    // Shares the float colour's type name; version 2 tells the two layouts apart.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.AddMetaFlag(kTransferUsingFlowMappingStyle);
        uint32_t packed = GetPacked();
        transfer.Transfer(packed, "rgba", 0x1);
        SetPacked(packed);
    }

private:
    static uint8_t ToByte(float value)
    {
        float clamped = value < 0.0F ? 0.0F : (value > 1.0F ? 1.0F : value);
        return static_cast<uint8_t>(clamped * 255.0F + 0.5F);
    }
};
