#pragma once
#include <new>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/SerializeUtility.h"

// Creates an object of class T with a fresh run-time instance ID, as engine code does for known classes.
template <class T> T* CreateTestObject()
{
    void* memory = GetDefaultAllocator().Allocate(sizeof(T));
    T* object = new (memory) T(&GetDefaultAllocator(), kCreateObjectDefault);
    AllocateAndAssignInstanceID(object);
    return object;
}

// The bytes of an object written through its binary-write entry point.
inline std::vector<unsigned char> WriteObject(Object& object, int options = 0)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, options);
    object.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

// Reads an object through its binary-read entry point; returns the final position.
inline int ReadObject(Object& object, const std::vector<unsigned char>& bytes, int options = 0)
{
    BlockMemoryCacher cache;
    CachedWriter fill;
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()), options);
    object.VirtualRedirectTransfer(reader);
    return reader.EndRead();
}
