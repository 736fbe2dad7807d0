#pragma once
#include <cstdint>

// The 128-bit identity of an asset, as the network manager lists its instantiable prefabs.
struct AssetGUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool operator==(const AssetGUID& other) const = default;
    bool operator<(const AssetGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        return false;
    }

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }
};
