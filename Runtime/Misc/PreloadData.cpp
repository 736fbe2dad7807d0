/*
 * Registers PreloadData and serializes its asset list after the named-object fields.
 */
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_CLASS(PreloadData)

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)
