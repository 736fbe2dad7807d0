#pragma once
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/SerializeTraits.h"

class CacheBase;

// The transfer kind that reads data written in the other byte order: the same layout as BinaryReadTransfer,
// with every primitive, count and reference byte-swapped. Counts are checked like in the native reader.
class SwappedBinaryReadTransfer
{
public:
    SwappedBinaryReadTransfer() : m_Flags(0) {}

    void SetupRead(CacheBase& cache, int start, int size, int options = kSwapEndianess);
    int EndRead() { return m_Cache.End(); }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return false; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    int GetFlags() const { return m_Flags; }
    bool IsSerializingForFile() const { return (m_Flags & kReadWriteFromSerializedFile) != 0; }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char*, int metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }

    void Align() { m_Cache.Align(); }
    void SetVersion(int) {}
    void AddMetaFlag(int) {}

    void TransferTypeless(int* byteCount, const char* name, int metaFlags = 0);
    void TransferTypelessData(int byteCount, void* data, int metaFlags = 0);
    void ReadDirect(void* destination, int byteCount) { m_Cache.Read(destination, byteCount); }
    int TransferPPtr();

    bool CheckCount(int count, int elementBytes);
    CachedReader& GetCachedReader() { return m_Cache; }

private:
    template <class T>
    void ReadSwapped(T& value);
    template <class T>
    void TransferValue(T& data);
    template <class Container>
    void TransferContainer(Container& data);

    CachedReader m_Cache;
    int m_Flags;
};

template <class T>
void SwappedBinaryReadTransfer::ReadSwapped(T& value)
{
    unsigned char bytes[sizeof(T)];
    m_Cache.Read(bytes, static_cast<int>(sizeof(T)));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
    {
        unsigned char byte = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = byte;
    }
    memcpy(&value, bytes, sizeof(T));
}

template <class T>
void SwappedBinaryReadTransfer::Transfer(T& data, const char*, int)
{
    TransferValue(data);
}

template <class T>
void SwappedBinaryReadTransfer::TransferValue(T& data)
{
    if constexpr (SerializeTraits::PersistentReference<T>)
        data.SetInstanceID(TransferPPtr());
    else if constexpr (std::is_same_v<T, bool>)
    {
        unsigned char byte = 0;
        m_Cache.Read(byte);
        data = byte != 0;
    }
    else if constexpr (SerializeTraits::kIsPrimitive<T>)
        ReadSwapped(data);
    else if constexpr (SerializeTraits::kIsString<T> || SerializeTraits::IsVector<T>::value ||
                       SerializeTraits::IsSet<T>::value || SerializeTraits::IsMap<T>::value)
        TransferContainer(data);
    else if constexpr (SerializeTraits::IsPair<T>::value)
    {
        TransferValue(data.first);
        TransferValue(data.second);
    }
    else
        data.Transfer(*this);
}

template <class Container>
void SwappedBinaryReadTransfer::TransferContainer(Container& data)
{
    typedef typename Container::value_type Stored;
    int count = 0;
    ReadSwapped(count);
    if (!CheckCount(count, SerializeTraits::MinimumElementBytes<std::remove_const_t<Stored>>()))
    {
        data.clear();
        return;
    }
    if constexpr (SerializeTraits::kIsString<Container>)
    {
        data.resize(static_cast<size_t>(count));
        m_Cache.Read(data.data(), count);
        m_Cache.Align();
    }
    else if constexpr (SerializeTraits::kIsBulkCopyable<Stored> && std::is_same_v<Container, std::vector<Stored>>)
    {
        data.resize(static_cast<size_t>(count));
        m_Cache.Read(data.data(), count * static_cast<int>(sizeof(Stored)));
        if constexpr (sizeof(Stored) > 1)
        {
            for (Stored& element : data)
            {
                unsigned char* bytes = reinterpret_cast<unsigned char*>(&element);
                for (size_t i = 0; i < sizeof(Stored) / 2; ++i)
                {
                    unsigned char byte = bytes[i];
                    bytes[i] = bytes[sizeof(Stored) - 1 - i];
                    bytes[sizeof(Stored) - 1 - i] = byte;
                }
            }
        }
        if constexpr (SerializeTraits::kIsByteElement<Stored>)
            m_Cache.Align();
    }
    else if constexpr (SerializeTraits::IsMap<Container>::value || SerializeTraits::IsSet<Container>::value)
    {
        data.clear();
        for (int i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            if constexpr (SerializeTraits::IsMap<Container>::value)
            {
                std::pair<std::remove_const_t<typename Container::key_type>, typename Container::mapped_type> element{};
                TransferValue(element);
                data.insert(std::move(element));
            }
            else
            {
                Stored element{};
                TransferValue(element);
                data.insert(std::move(element));
            }
        }
    }
    else
    {
        data.resize(static_cast<size_t>(count));
        for (Stored& element : data)
            TransferValue(element);
        if constexpr (SerializeTraits::kIsByteElement<Stored>)
            m_Cache.Align();
    }
}
