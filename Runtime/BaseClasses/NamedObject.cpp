/*
 * Stores an asset's name, treating a null name as empty, and serializes it as the single field
 * m_Name, hidden in the editor.
 */
#include "Runtime/BaseClasses/NamedObject.h"

#include <cstring>

#include "Runtime/Serialize/SerializeUtility.h"

OXBEL_IMPLEMENT_ABSTRACT_CLASS(NamedObject)

void NamedObject::SetName(const char* name)
{
    if (!name)
        name = "";
    if (strcmp(name, m_Name.c_str()) != 0)
        m_Name = name;
}

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    // EditorExtension and Object store no fields.
    transfer.Transfer(m_Name, "m_Name", kHideInEditorMask);
}

IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
