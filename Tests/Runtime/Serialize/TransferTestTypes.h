/*
 * Shared test types and helpers for the serialization tests. TestRecord covers the field kinds the
 * transfers handle: numbers, bools followed by Align, a string, a nested struct, a reference,
 * vectors and a map. Its Transfer lists them in a fixed order on which every byte image depends.
 * WriteToBytes and ReadFromBytes route a value through an in-memory BlockMemoryCacher with the
 * native writer and reader, and FillCache loads raw bytes into such a cache so any reader can be
 * fed a prepared image.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// A reference type for tests that need no object registry: same shape as PPtr, named after a fixed class.
struct TestReference
{
    // Declares this a persistent reference; the native write then emits the instance ID followed
    // by a zero int, 8 bytes in all, as TransferTests checks.
    typedef void IsPersistentReference;
    int m_InstanceID = 0;
    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int id) { m_InstanceID = id; }
    // Becomes the m_Type of the reference's type tree node, which TypeTreeTests expects to read
    // "PPtr<Texture>".
    static const char* GetTypeString() { return "PPtr<Texture>"; }
};

struct TestColor
{
    float r = 0, g = 0, b = 0, a = 0;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // TypeTreeTests expects this meta flag on the m_Color node.
        transfer.AddMetaFlag(0x2000);
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
    bool operator==(const TestColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct TestRecord
{
    int m_Count = 0;
    float m_Weight = 0;
    bool m_IsOn = false;
    bool m_IsVisible = false;
    bool m_IsLocked = false;
    std::string m_Name;
    TestColor m_Color;
    TestReference m_Texture;
    std::vector<int> m_Numbers;
    std::vector<unsigned char> m_Bytes;
    std::map<std::string, int> m_Table;
    std::vector<TestReference> m_Links;
    short m_Short = 0;
    double m_Double = 0;

    static const char* GetTypeString() { return "TestRecord"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Shows up as m_Version 2 on the root node of the record's type tree.
        transfer.SetVersion(2);
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_IsOn, "m_IsOn");
        transfer.Transfer(m_IsVisible, "m_IsVisible");
        transfer.Transfer(m_IsLocked, "m_IsLocked");
        // The three bools take 3 bytes; Align pads to a 4-byte boundary, so m_Name's length int
        // starts aligned.
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name", 0x1);
        transfer.Transfer(m_Color, "m_Color");
        // The meta flags 0x40 here and 0x80 on m_Links are what the remap test expects GenerateID
        // to receive for these fields.
        transfer.Transfer(m_Texture, "m_Texture", 0x40);
        transfer.Transfer(m_Numbers, "m_Numbers");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.Transfer(m_Table, "m_Table");
        transfer.Transfer(m_Links, "m_Links", 0x80);
        transfer.Transfer(m_Short, "m_Short");
        // m_Short takes 2 bytes, so Align pads to the next 4-byte boundary before the 8-byte
        // double.
        transfer.Align();
        transfer.Transfer(m_Double, "m_Double");
    }
};

// Writes value into a fresh memory stream and returns the stream's bytes.
template <class T> std::vector<unsigned char> WriteToBytes(T& value, int options = 0)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, options);
    writer.Transfer(value, "Base");
    // CompleteWriting returns the total length written, which sizes the output vector before
    // DirectRead copies from offset 0.
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

// A memory stream holding the given bytes.
inline void FillCache(BlockMemoryCacher& cache, const std::vector<unsigned char>& bytes)
{
    CachedWriter writer;
    writer.InitWrite(cache);
    writer.Write(bytes.data(), static_cast<int>(bytes.size()));
    // Ends the write so the cache holds every byte before a reader is set up on it.
    writer.CompleteWriting();
}

// Reads value from bytes with the native reader; returns the final position.
template <class T> int ReadFromBytes(T& value, const std::vector<unsigned char>& bytes, int options = 0)
{
    BlockMemoryCacher cache;
    FillCache(cache, bytes);
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()), options);
    reader.Transfer(value, "Base");
    // EndRead returns the reader's final position; callers compare it with the image size to check
    // that every byte was consumed.
    return reader.EndRead();
}
