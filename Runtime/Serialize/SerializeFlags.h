#pragma once

// Transfer options: one 32-bit word per transfer object, set when it is built; class routines may test it.
enum TransferOptions
{
    kNoTransferOptions = 0,
    // Reading or writing a serialized file: references convert between instance IDs and (file ID, path ID).
    kReadWriteFromSerializedFile = 0x1,
    // Type trees: nodes whose meta flags hold kDebugPropertyMask get no index.
    kIgnoreDebugPropertiesForIndex = 0x20,
    // The data is byte-swapped.
    kSwapEndianess = 0x200,
    // The object is read on the loading thread.
    kThreadedSerialization = 0x800000,
};

// Meta flags: one 32-bit word per transferred field, describing it.
enum TransferMetaFlags
{
    kNoTransferFlags = 0,
    kHideInEditorMask = 0x1,
    // Remap: the reference is returned unchanged, without a map lookup.
    kNoRemapMask = 0x2,
    // Remap: the reference becomes 0 when the remap functor's options also hold this bit.
    kClearOnRemapMask = 0x4,
    kNotEditableMask = 0x10,
    // A strong reference: the reference collector follows it.
    kStrongPPtrMask = 0x40,
    // Remap: a reference that is not in the map becomes 0.
    kClearIfNotInMapMask = 0x80,
    kDebugPropertyMask = 0x1000,
    // Type trees: the data after this field is aligned to 4 bytes.
    kAlignBytesFlag = 0x4000,
    // Type trees: some descendant carries kAlignBytesFlag.
    kAnyChildUsesAlignBytesFlag = 0x8000,
};
