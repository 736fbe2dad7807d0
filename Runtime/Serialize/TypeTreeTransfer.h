#pragma once
#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"

// The transfer kind that builds a TypeTree by running a class's transfer routine: one node per field, with
// sizes (-1 upward from variable fields), indices, versions, meta flags and byte offsets. Lives for one run.
class TypeTreeTransfer
{
public:
    // objectAddress/objectSize locate the object so fields inside it get byte offsets; both may be empty.
    TypeTreeTransfer(TypeTree& root, int options, void* objectAddress, int objectSize);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return true; }
    int GetFlags() const { return m_Options; }
    bool IsSerializingForFile() const { return (m_Options & kReadWriteFromSerializedFile) != 0; }

    template <class T> void Transfer(T& data, const char* name, int metaFlags = 0);
    // A primitive under an explicit type name ("SInt32", "UInt32" where the type says so).
    template <class T> void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0);

    void BeginTransfer(const char* name, const char* typeName, void* data, int metaFlags);
    void EndTransfer();
    // Opens an array node and transfers its "size" child; the caller then transfers one "data" element.
    void BeginArrayTransfer(const char* name, const char* typeName, int& size, int metaFlags);
    void EndArrayTransfer();
    void Align();
    void SetVersion(int version);
    // Adds meta flags to the node being transferred.
    void AddMetaFlag(int metaFlags);

    // A raw byte blob: a "TypelessData" array node, then Align.
    void TransferTypeless(int* byteCount, const char* name, int metaFlags = 0);
    void TransferTypelessData(int, void*, int = 0) {}

    // A persistent reference field: node typeName with "m_FileID" (the instance ID's own place) and "m_PathID".
    void TransferPPtr(void* reference, const char* name, const char* typeName, int metaFlags);

private:
    template <class T> void TransferContent(T& data);
    template <class Container>
    void TransferContainer(Container& data, const char* typeName, const char* name, int metaFlags);

    TypeTree& m_Root;
    TypeTree* m_Current;
    int m_Options;
    char* m_ObjectAddress;
    int m_ObjectSize;
    int m_NextIndex;
};

template <class T> void TypeTreeTransfer::Transfer(T& data, const char* name, int metaFlags)
{
    if constexpr (SerializeTraits::PersistentReference<T>)
    {
        TransferPPtr(&data, name, T::GetTypeString(), metaFlags);
    }
    else if constexpr (SerializeTraits::kIsString<T> || SerializeTraits::IsVector<T>::value ||
                       SerializeTraits::IsSet<T>::value || SerializeTraits::IsMap<T>::value)
        TransferContainer(data, SerializeTraits::GetTypeString<T>(), name, metaFlags);
    else
    {
        BeginTransfer(name, SerializeTraits::GetTypeString<T>(), &data, metaFlags);
        TransferContent(data);
        EndTransfer();
    }
}

template <class T>
void TypeTreeTransfer::TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags)
{
    BeginTransfer(name, typeName, &data, metaFlags);
    TransferContent(data);
    EndTransfer();
}

template <class T> void TypeTreeTransfer::TransferContent(T& data)
{
    if constexpr (SerializeTraits::kIsPrimitive<T>)
        m_Current->m_ByteSize = static_cast<int>(sizeof(T));
    else if constexpr (SerializeTraits::IsPair<T>::value)
    {
        Transfer(data.first, "first");
        Transfer(data.second, "second");
    }
    else
        data.Transfer(*this);
}

template <class Container>
void TypeTreeTransfer::TransferContainer(Container& data, const char* typeName, const char* name, int metaFlags)
{
    BeginTransfer(name, typeName, &data, metaFlags);
    int size = 0;
    if constexpr (SerializeTraits::kIsString<Container>)
    {
        BeginArrayTransfer("Array", "Array", size, kHideInEditorMask);
        char element = 0;
        Transfer(element, "data");
        EndArrayTransfer();
        Align();
    }
    else
    {
        typedef typename Container::value_type Stored;
        BeginArrayTransfer("Array", "Array", size, 0);
        if constexpr (SerializeTraits::IsMap<Container>::value)
        {
            std::pair<std::remove_const_t<typename Container::key_type>, typename Container::mapped_type> element{};
            Transfer(element, "data");
        }
        else
        {
            std::remove_const_t<Stored> element{};
            Transfer(element, "data");
        }
        EndArrayTransfer();
        if constexpr (SerializeTraits::kIsByteElement<Stored>)
            Align();
    }
    EndTransfer();
}
