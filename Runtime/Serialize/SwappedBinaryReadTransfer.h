#pragma once
#include "Runtime/Serialize/BinaryReadTransferBase.h"

// The transfer kind that reads data written in the other byte order: the same layout as BinaryReadTransfer,
// with every primitive, count and reference byte-swapped. Counts are checked like in the native reader.
class SwappedBinaryReadTransfer : public BinaryReadTransferBase<SwappedBinaryReadTransfer, true>
{
};
