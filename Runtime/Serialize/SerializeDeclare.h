#pragma once

// Declares, inside a class body, the five transfer entry points of an engine class and its templated
// Transfer routine. Light: only forward declarations are needed (BaseObject.h has them). The matching
// IMPLEMENT_OBJECT_SERIALIZE (Runtime/Serialize/SerializeUtility.h) goes into the class's .cpp file.
#define DECLARE_OBJECT_SERIALIZE(Klass)                                                                                \
public:                                                                                                                \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;                                                 \
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override;                                              \
    void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer) override;                                        \
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override;                                               \
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override;                                                \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
