#pragma once
#include <list>
#include <string>

// The description of an object's persistent layout: one node per field its transfer routine names, nested
// the way the routine nests them. Built by TypeTreeTransfer; owned by the caller.
class TypeTree
{
public:
    typedef std::list<TypeTree> TypeTreeList;

    TypeTree();
    // Copies children (re-fathered to this node), names, size, index, flags, array flag and version;
    // the father, byte offset and direct address are not copied.
    TypeTree(const TypeTree& other);
    TypeTree& operator=(const TypeTree& other);

    TypeTreeList m_Children;
    TypeTree* m_Father;
    std::string m_Type;
    std::string m_Name;
    int m_ByteSize; // -1 when the size varies
    int m_Index;    // creation order, root 0; -1 for none
    int m_IsArray;  // 1 for "Array" and "TypelessData" nodes
    int m_Version;
    int m_MetaFlag;
    int m_ByteOffset;  // offset inside the object, -1 when the field lies outside it
    void* m_DirectPtr; // the address passed to the transfer

    // Indented listing of the tree, one node per line (name, type, size, index, array flag, meta flags).
    void DebugPrint(std::string& out, int level = 0) const;
    std::string DebugPrint() const;
};

// The descendant of node named by field names separated by '.'; null when a component is missing.
const TypeTree* FindTypeTreeChildByPath(const TypeTree& node, const std::string& path);
// The memory of a field found in the tree of the object at objectAddress.
void* GetTypeTreeFieldAddress(const TypeTree& field, void* objectAddress);
