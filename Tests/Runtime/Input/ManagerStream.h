#pragma once
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Writes and reads a manager's serialized form through its transfer entry points, as the data files do.
inline std::vector<unsigned char> WriteObject(Object& object)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    object.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

// Returns the position the reader stopped at.
inline int ReadObject(Object& object, const std::vector<unsigned char>& bytes)
{
    BlockMemoryCacher cache;
    CachedWriter fill;
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()));
    object.VirtualRedirectTransfer(reader);
    return reader.EndRead();
}

inline std::string TypeTreeListing(Object& object)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &object, 0);
    object.VirtualRedirectTransfer(transfer);
    return tree.DebugPrint();
}
