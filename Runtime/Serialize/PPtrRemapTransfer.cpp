/*
 * Hands each object reference to the functor under the meta flags in force, which nest by OR-ing
 * each field's flags onto those of the fields around it.
 */
#include "Runtime/Serialize/PPtrRemapTransfer.h"

#include "Runtime/Serialize/GenerateIDFunctor.h"

PPtrRemapTransfer::PPtrRemapTransfer(int options, bool writeBack)
    : m_Functor(nullptr), m_CurrentMetaFlags(0), m_Options(options), m_WriteBack(writeBack)
{
    // The stack starts with a 0 entry, so back() always has a value and outermost fields run with
    // no flags.
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

int PPtrRemapTransfer::TransferPPtr(int instanceID, int metaFlags)
{
    if (metaFlags != 0)
        PushMetaFlag(metaFlags);
    // Without a functor the ID comes back unchanged, so a write-back pass stores what was already
    // there.
    int newID = m_Functor ? m_Functor->GenerateID(instanceID, m_CurrentMetaFlags) : instanceID;
    if (metaFlags != 0)
        PopMetaFlag();
    return newID;
}

void PPtrRemapTransfer::PushMetaFlag(int metaFlags)
{
    // An enclosing 0x4 with a pushed 0x1 gives 0x5 for everything beneath.
    m_MetaFlagStack.push_back(metaFlags | m_MetaFlagStack.back());
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // The base entry is never popped, so an extra pop leaves the flags at 0 instead of emptying
    // the stack.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
