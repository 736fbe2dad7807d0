#pragma once
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Transfers a LazyObjectPtr word as the reference it stands for, typed typeName ("PPtr<GameObject>").
// Reading stores the instance ID (tagged, resolved on first use); remapping passes the ID of the word or of
// the object it points to, and writes the new ID back as a tagged ID. For class .cpp files only.
inline void TransferLazyObjectPtr(TypeTreeTransfer& transfer, LazyObjectPtr& pointer, const char* name,
                                  const char* typeName, int metaFlags = 0)
{
    transfer.TransferPPtr(&pointer, name, typeName, metaFlags);
}

inline void TransferLazyObjectPtr(BinaryWriteTransfer& transfer, LazyObjectPtr& pointer, const char*, const char*,
                                  int = 0)
{
    transfer.TransferPPtr(pointer.GetInstanceID());
}

inline void TransferLazyObjectPtr(BinaryReadTransfer& transfer, LazyObjectPtr& pointer, const char*, const char*,
                                  int = 0)
{
    pointer.SetInstanceID(transfer.TransferPPtr());
}

inline void TransferLazyObjectPtr(SwappedBinaryReadTransfer& transfer, LazyObjectPtr& pointer, const char*, const char*,
                                  int = 0)
{
    pointer.SetInstanceID(transfer.TransferPPtr());
}

inline void TransferLazyObjectPtr(PPtrRemapTransfer& transfer, LazyObjectPtr& pointer, const char*, const char*,
                                  int metaFlags = 0)
{
    int newID = transfer.TransferPPtr(pointer.GetInstanceID(), metaFlags);
    if (transfer.ShouldWriteBack())
        pointer.SetInstanceID(newID);
}
