/*
 * Holds one node of a persistent-layout tree, with deep copying that keeps the father links of the
 * copied children pointing into the copy. Also provides a text dump of the tree, a lookup by
 * dotted field path, and the resolution of a node to the memory of its field.
 */
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Utilities/Format.h"

TypeTree::TypeTree()
    : m_Father(nullptr), m_ByteSize(-1), m_Index(-1), m_IsArray(0), m_Version(1), m_MetaFlag(0), m_ByteOffset(-1),
      m_DirectPtr(nullptr)
{
}

// Delegating to the default constructor leaves father, byte offset and direct pointer at their
// defaults, because the assignment does not copy them.
TypeTree::TypeTree(const TypeTree& other) : TypeTree()
{
    *this = other;
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    // The copied children still point at the source's node as father, so each one is re-fathered;
    // deeper levels are fixed by their own recursive copies.
    m_Children = other.m_Children;
    for (TypeTree& child : m_Children)
        child.m_Father = this;
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_MetaFlag = other.m_MetaFlag;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    return *this;
}

void TypeTree::DebugPrint(std::string& out, int level) const
{
    // Indents two spaces per level.
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += Format("%s Type:%s ByteSize:%d Index:%d IsArray:%d Version:%d MetaFlag:0x%x\n", m_Name.c_str(),
                  m_Type.c_str(), m_ByteSize, m_Index, m_IsArray, m_Version, m_MetaFlag);
    for (const TypeTree& child : m_Children)
        child.DebugPrint(out, level + 1);
}

std::string TypeTree::DebugPrint() const
{
    std::string out;
    DebugPrint(out, 0);
    return out;
}

// Follows one name per '.'-separated component, taking the first child whose name matches exactly;
// for "m_Array.Array.size" that is three steps down. An empty component matches only a child with
// an empty name.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const std::string& path)
{
    const TypeTree* current = &node;
    size_t start = 0;
    while (true)
    {
        size_t dot = path.find('.', start);
        size_t length = (dot == std::string::npos ? path.size() : dot) - start;
        const TypeTree* match = nullptr;
        for (const TypeTree& child : current->m_Children)
        {
            if (child.m_Name.size() == length && child.m_Name.compare(0, length, path, start, length) == 0)
            {
                match = &child;
                break;
            }
        }
        if (!match || dot == std::string::npos)
            return match;
        current = match;
        start = dot + 1;
    }
}

void* GetTypeTreeFieldAddress(const TypeTree& field, void* objectAddress)
{
    // The object-relative offset is preferred when both it and an object are given; otherwise the
    // address captured during the transfer is returned.
    if (field.m_ByteOffset != -1 && objectAddress)
        return static_cast<char*>(objectAddress) + field.m_ByteOffset;
    return field.m_DirectPtr;
}
