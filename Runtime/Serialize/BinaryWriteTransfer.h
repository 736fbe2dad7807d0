#pragma once
#include "Runtime/Serialize/BinaryTransferBase.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"

class CacheBase;

// The transfer kind that writes an object's fields in native byte order through a CachedWriter: primitives
// as their bytes, containers as an SInt32 count and the elements, zero padding to 4 bytes after byte runs.
class BinaryWriteTransfer : public BinaryTransferBase<BinaryWriteTransfer>
{
public:
    BinaryWriteTransfer() : m_Flags(0) {}

    void SetupWrite(CacheBase& cache, int options = 0);
    // Returns the number of bytes written and sets the cache's length to it.
    int CompleteWriting() { return m_Cache.CompleteWriting(); }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }

    template <class T> void Transfer(T& data, const char* name, int metaFlags = 0);

    void Align() { m_Cache.Align(); }

    void TransferTypeless(int* byteCount, const char* name, int metaFlags = 0);
    // Writes the bytes (null data writes zeros) and pads to 4 bytes.
    void TransferTypelessData(int byteCount, const void* data, int metaFlags = 0);

    // Writes (file ID, path ID): converted through the persistent manager when writing a file, otherwise
    // (instance ID, 0).
    void TransferPPtr(int instanceID);

    CachedWriter& GetCachedWriter() { return m_Cache; }

private:
    template <class T> void TransferValue(T& data);
    template <class Container> void TransferContainer(Container& data);

    friend class BinaryTransferBase<BinaryWriteTransfer>;
    CachedWriter m_Cache;
    int m_Flags;
};

template <class T> void BinaryWriteTransfer::Transfer(T& data, const char*, int)
{
    TransferValue(data);
}

template <class T> void BinaryWriteTransfer::TransferValue(T& data)
{
    if constexpr (SerializeTraits::PersistentReference<T>)
        TransferPPtr(data.GetInstanceID());
    else if constexpr (std::is_same_v<T, bool>)
    {
        unsigned char byte = data ? 1 : 0;
        m_Cache.Write(byte);
    }
    else if constexpr (SerializeTraits::kIsPrimitive<T>)
        m_Cache.Write(data);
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

template <class Container> void BinaryWriteTransfer::TransferContainer(Container& data)
{
    int count = static_cast<int>(data.size());
    m_Cache.Write(count);
    typedef typename Container::value_type Stored;
    if constexpr (SerializeTraits::kIsString<Container>)
    {
        m_Cache.Write(data.data(), count);
        m_Cache.Align();
    }
    else if constexpr (SerializeTraits::kIsBulkCopyable<Stored> && std::is_same_v<Container, std::vector<Stored>>)
    {
        if (count > 0)
            m_Cache.Write(data.data(), count * static_cast<int>(sizeof(Stored)));
        if constexpr (SerializeTraits::kIsByteElement<Stored>)
            m_Cache.Align();
    }
    else if constexpr (SerializeTraits::IsMap<Container>::value)
    {
        for (auto& element : data)
        {
            TransferValue(const_cast<std::remove_const_t<typename Container::key_type>&>(element.first));
            TransferValue(element.second);
        }
    }
    else if constexpr (SerializeTraits::IsSet<Container>::value)
    {
        // Set elements are const; the write only reads them.
        for (const Stored& element : data)
            TransferValue(const_cast<Stored&>(element));
    }
    else
    {
        for (Stored& element : data)
            TransferValue(element);
        if constexpr (SerializeTraits::kIsByteElement<Stored>)
            m_Cache.Align();
    }
}
