// Feeds arbitrary bytes to the binary readers of a few representative value types and engine classes.
// The first byte picks the reader and the class; the rest is the object's data. Whatever is read must
// write back and read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// Holds nothing but an instance ID; the IsPersistentReference typedef and the PPtr<Object> type
// string are all the readers see of it, so m_Links is read and written as a list of references.
struct FuzzReference
{
    typedef void IsPersistentReference;
    int m_InstanceID = 0;
    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int id) { m_InstanceID = id; }
    static const char* GetTypeString() { return "PPtr<Object>"; }
};

// A record with every kind of field the readers handle.
struct FuzzRecord
{
    int m_Count = 0;
    bool m_Flags[3] = {};
    std::string m_Name;
    std::vector<float> m_Values;
    std::vector<unsigned char> m_Bytes;
    std::map<std::string, std::vector<int>> m_Table;
    std::vector<FuzzReference> m_Links;
    std::vector<std::pair<short, double>> m_Pairs;

    static const char* GetTypeString() { return "FuzzRecord"; }
    // The order of these calls is the binary layout the input must follow; a reader and a writer
    // walk it in the same order, so reordering fields changes what every seed means.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Count, "m_Count");
        for (bool& flag : m_Flags)
            transfer.Transfer(flag, "flag");
        // The three one-byte flags leave the stream off its alignment; Align pads it before the
        // string length that follows.
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.Transfer(m_Table, "m_Table");
        transfer.Transfer(m_Links, "m_Links");
        transfer.Transfer(m_Pairs, "m_Pairs");
        // On writing, the blob length comes from m_Bytes; on reading, size is replaced by whatever
        // length the input holds at this point, so the typeless data after it is sized by the
        // input alone.
        int size = static_cast<int>(m_Bytes.size());
        transfer.TransferTypeless(&size, "blob");
        transfer.TransferTypelessData(size, nullptr);
    }
};

// Constructs in place in default-allocator memory; the callers keep the result in statics, so it
// lives for the whole run.
template <class T> T& MakeObject()
{
    void* memory = GetDefaultAllocator().Allocate(sizeof(T));
    return *new (memory) T(&GetDefaultAllocator(), kCreateObjectDefault);
}

// Copies the bytes into the cache so a reader can serve them as a stream starting at offset 0.
void FillCache(BlockMemoryCacher& cache, const uint8_t* data, size_t size)
{
    CachedWriter writer;
    writer.InitWrite(cache);
    writer.Write(data, static_cast<int>(size));
    writer.CompleteWriting();
}

// The reader covers exactly the given bytes; EndRead runs after the transfer, however much of the
// data the transfer used.
template <class Reader, class Apply> void ReadWith(const uint8_t* data, size_t size, Apply apply)
{
    BlockMemoryCacher cache;
    FillCache(cache, data, size);
    Reader reader;
    reader.SetupRead(cache, 0, static_cast<int>(size));
    apply(reader);
    reader.EndRead();
}

// The length CompleteWriting returns sizes the output, and the cache is copied out from offset 0.
template <class Apply> std::vector<unsigned char> WriteWith(Apply apply)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache);
    apply(writer);
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

// Reads the data, writes the result, and checks that reading and writing that again changes nothing.
template <class Reader, class Apply> void CheckStable(const uint8_t* data, size_t size, Apply apply)
{
    // The first read may use the swapped reader, but the rereads are always native, since
    // WriteWith always writes native data; the same object takes each read, so every read
    // overwrites the previous state.
    ReadWith<Reader>(data, size, apply);
    std::vector<unsigned char> first = WriteWith(apply);
    ReadWith<BinaryReadTransfer>(first.data(), first.size(), apply);
    std::vector<unsigned char> second = WriteWith(apply);
    // After one write the bytes must be a fixed point: reading first and writing it again must
    // give first back, or the run stops here.
    if (first != second)
        __builtin_trap();
}
// Opens the data as a serialized file held in memory, walks what its metadata announces and reads every text
// asset it lists, so object records, their byte ranges and the object data are all exercised.
void OpenSerializedFile(const uint8_t* data, size_t size, TextAsset& textAsset)
{
    // The file must fit one zero-filled block, because InitializeMemory is handed a single block.
    if (size > static_cast<size_t>(MemoryCacherReadBlocks::kBlockSize))
        return;
    std::vector<unsigned char> block(MemoryCacherReadBlocks::kBlockSize, 0);
    memcpy(block.data(), data, size);
    SerializedFile file;
    if (!file.InitializeMemory("fuzz", {block.data()}, static_cast<int>(size), 0,
                               SerializedFile::kSerializedFileOption))
        return;
    for (const SerializedFile::ObjectInfo& info : file.GetObjects())
    {
        // Each object's byte range must lie inside the input; a record that points past it stops
        // the run.
        if (info.byteStart < 0 || info.byteSize < 0 || static_cast<size_t>(info.byteStart) + info.byteSize > size)
            __builtin_trap();
        file.IsAvailable(info.pathID);
        if (info.classID == textAsset.GetClassID())
        {
            Object* slot = &textAsset;
            // The slot points at the existing text asset, and ReadObject must fill that object in
            // place rather than hand back another one.
            file.ReadObject(info.pathID, textAsset.GetInstanceID(), kCreateObjectDefault, false, &slot);
            if (slot != &textAsset)
                __builtin_trap();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    // Both objects persist across inputs, so one input's leftover state is present when the next
    // is read.
    static TextAsset& textAsset = MakeObject<TextAsset>();
    static TagManager& tagManager = MakeObject<TagManager>();
    uint8_t selector = data[0];
    ++data;
    --size;
    FuzzRecord record;
    auto transferRecord = [&](auto& transfer) { transfer.Transfer(record, "Base"); };
    auto transferText = [&](auto& transfer) { textAsset.VirtualRedirectTransfer(transfer); };
    auto transferTags = [&](auto& transfer) { tagManager.VirtualRedirectTransfer(transfer); };
    // Example: selector 9 gives 2, the text asset with the native reader; odd cases below 6 use
    // the swapped reader, and case 6 opens a serialized file.
    switch (selector % 7)
    {
    case 0:
        CheckStable<BinaryReadTransfer>(data, size, transferRecord);
        break;
    case 1:
        CheckStable<SwappedBinaryReadTransfer>(data, size, transferRecord);
        break;
    case 2:
        CheckStable<BinaryReadTransfer>(data, size, transferText);
        break;
    case 3:
        CheckStable<SwappedBinaryReadTransfer>(data, size, transferText);
        break;
    case 4:
        CheckStable<BinaryReadTransfer>(data, size, transferTags);
        break;
    case 5:
        CheckStable<SwappedBinaryReadTransfer>(data, size, transferTags);
        break;
    default:
        OpenSerializedFile(data, size, textAsset);
        break;
    }
    return 0;
}
