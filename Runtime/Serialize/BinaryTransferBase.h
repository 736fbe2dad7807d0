#pragma once
#include "Runtime/Serialize/SerializeFlags.h"

// What the binary transfer kinds, readers and writer, answer alike: the options word they were set up with,
// and the type-tree calls a plain byte stream has no use for. Derived is the transfer kind itself; it keeps
// the options in m_Flags, after its stream cursor, which the inner read and write loops reach first.
template <class Derived> class BinaryTransferBase
{
public:
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    int GetFlags() const { return static_cast<const Derived&>(*this).m_Flags; }
    bool IsSerializingForFile() const { return (GetFlags() & kReadWriteFromSerializedFile) != 0; }

    // The stored type name matters only to type trees.
    template <class T> void TransferWithTypeString(T& data, const char* name, const char*, int metaFlags = 0)
    {
        static_cast<Derived&>(*this).Transfer(data, name, metaFlags);
    }
    void SetVersion(int) {}
    void AddMetaFlag(int) {}
};
