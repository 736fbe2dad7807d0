#pragma once
// Everything a class's .cpp needs to implement its transfer: the five transfer kinds, PPtr and the macro.
// Heavy (templates): include it from .cpp files only, never from a header.
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Implements the five transfer entry points of Klass from its templated Transfer (which first calls
// Super::Transfer, then transfers the class's own fields), and instantiates Transfer for every kind so
// derived classes in other files can call it as their base step. The type-tree entry opens the "Base" node
// named after the class.
#define IMPLEMENT_OBJECT_SERIALIZE(Klass)                                                                              \
    void Klass::VirtualRedirectTransfer(TypeTreeTransfer& transfer)                                                    \
    {                                                                                                                  \
        transfer.BeginTransfer("Base", Klass::GetClassStringStatic(), this, 0);                                        \
        Transfer(transfer);                                                                                            \
        transfer.EndTransfer();                                                                                        \
    }                                                                                                                  \
    void Klass::VirtualRedirectTransfer(BinaryWriteTransfer& transfer)                                                 \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Klass::VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer)                                           \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Klass::VirtualRedirectTransfer(BinaryReadTransfer& transfer)                                                  \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void Klass::VirtualRedirectTransfer(PPtrRemapTransfer& transfer)                                                   \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    template void Klass::Transfer(TypeTreeTransfer&);                                                                  \
    template void Klass::Transfer(BinaryWriteTransfer&);                                                               \
    template void Klass::Transfer(SwappedBinaryReadTransfer&);                                                         \
    template void Klass::Transfer(BinaryReadTransfer&);                                                                \
    template void Klass::Transfer(PPtrRemapTransfer&);
