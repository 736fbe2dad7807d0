/*
 * Builds a TypeTree while a transfer routine runs: each Begin call opens a child of the current
 * node, and each End call closes it and folds its size and alignment flag into the parent. Begin
 * and End calls must pair up in order, since m_Current follows the open path. The first Begin
 * fills the caller's root rather than adding a node.
 */
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& root, int options, void* objectAddress, int objectSize)
    : m_Root(root), m_Current(nullptr), m_Options(options), m_ObjectAddress(static_cast<char*>(objectAddress)),
      m_ObjectSize(objectSize), m_NextIndex(0)
{
}

void TypeTreeTransfer::BeginTransfer(const char* name, const char* typeName, void* data, int metaFlags)
{
    TypeTree* node;
    if (m_Current)
    {
        // std::list keeps node addresses stable, so m_Current and father pointers stay valid as
        // siblings are added.
        m_Current->m_Children.emplace_back();
        node = &m_Current->m_Children.back();
        node->m_Father = m_Current;
        // Children inherit the parent's meta flags except the any-child-aligns flag, which moves
        // upward in EndTransfer instead.
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~kAnyChildUsesAlignBytesFlag;
    }
    else
    {
        node = &m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    node->m_Type = typeName;
    node->m_Name = name;
    node->m_ByteSize = 0;

    // With kIgnoreDebugPropertiesForIndex, debug-only nodes get -1 and take no index number, so
    // the other nodes are numbered the same as in a build without them.
    if ((node->m_MetaFlag & kDebugPropertyMask) && (m_Options & kIgnoreDebugPropertiesForIndex))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;
    m_Current = node;

    node->m_ByteOffset = -1;
    // A byte offset is kept only for addresses inside [object, object + size); fields elsewhere
    // keep -1 and rely on m_DirectPtr.
    if (m_ObjectAddress && data)
    {
        long long offset = static_cast<char*>(data) - m_ObjectAddress;
        if (offset >= 0 && offset < m_ObjectSize)
            node->m_ByteOffset = static_cast<int>(offset);
    }
    node->m_DirectPtr = data;
}

void TypeTreeTransfer::EndTransfer()
{
    TypeTree* closed = m_Current;
    m_Current = closed->m_Father;
    // Closing the root stops here, leaving m_Current null for a further run.
    if (!m_Current)
        return;
    // Sizes add up while every part is fixed: an int and a float give 8, but any string child
    // makes the parent -1.
    if (closed->m_ByteSize != -1 && m_Current->m_ByteSize != -1)
        m_Current->m_ByteSize += closed->m_ByteSize;
    else
        m_Current->m_ByteSize = -1;
    if (closed->m_MetaFlag & kAnyChildUsesAlignBytesFlag)
        m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* typeName, int& size, int metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    TransferWithTypeString(size, "size", "SInt32", kNoTransferFlags);
}

void TypeTreeTransfer::EndArrayTransfer()
{
    // The element count varies, so an array's size is always -1 regardless of its children.
    m_Current->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::Align()
{
    // Alignment applies to the field just closed, so Align must be called after that field's End;
    // with no children it does nothing.
    if (!m_Current || m_Current->m_Children.empty())
        return;
    m_Current->m_Children.back().m_MetaFlag |= kAlignBytesFlag;
    m_Current->m_MetaFlag |= kAnyChildUsesAlignBytesFlag;
}

void TypeTreeTransfer::SetVersion(int version)
{
    if (m_Current)
        m_Current->m_Version = version;
}

void TypeTreeTransfer::AddMetaFlag(int metaFlags)
{
    if (m_Current)
        m_Current->m_MetaFlag |= metaFlags;
}

void TypeTreeTransfer::TransferTypeless(int* byteCount, const char* name, int metaFlags)
{
    BeginTransfer(name, "TypelessData", byteCount, metaFlags);
    m_Current->m_IsArray = 1;
    int size = 0;
    TransferWithTypeString(size, "size", "SInt32", kNoTransferFlags);
    unsigned char element = 0;
    TransferWithTypeString(element, "data", "UInt8", metaFlags);
    EndArrayTransfer();
    // Runs on the parent, so the flag lands on the TypelessData node just closed.
    Align();
}

void TypeTreeTransfer::TransferPPtr(void* reference, const char* name, const char* typeName, int metaFlags)
{
    BeginTransfer(name, typeName, reference, metaFlags);
    // m_FileID is transferred from the reference's address so it gets the reference's offset;
    // m_PathID has no storage in the object and gets offset -1.
    TransferWithTypeString(*static_cast<int*>(reference), "m_FileID", "SInt32", kHideInEditorMask);
    int pathID = 0;
    TransferWithTypeString(pathID, "m_PathID", "SInt32", kHideInEditorMask);
    EndTransfer();
}
