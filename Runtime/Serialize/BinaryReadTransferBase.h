#pragma once
#include "Runtime/Serialize/BinaryTransferBase.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/SerializeTraits.h"

class CacheBase;

// The walk through values and containers that the native and the byte-swapped binary read transfers share.
// Derived is the transfer kind itself, so class Transfer routines are instantiated for it; kSwapsBytes says
// that primitives, counts and references are stored in the other byte order. Counts and lengths read from the
// stream are checked against the bytes the object still holds before anything is allocated: a bad one
// reports the file as corrupted and leaves the container empty.
template <class Derived, bool kSwapsBytes> class BinaryReadTransferBase : public BinaryTransferBase<Derived>
{
public:
    // Binds the reader to [start, start + size) of cache.
    void SetupRead(CacheBase& cache, int start, int size, int options = kSwapsBytes ? kSwapEndianess : 0);
    // Returns the final absolute position.
    int EndRead() { return m_Cache.End(); }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }

    template <class T> void Transfer(T& data, const char*, int = 0) { TransferValue(data); }

    void Align() { m_Cache.Align(); }

    // Reads the byte count; a negative count or one larger than the data left becomes 0 (reported).
    void TransferTypeless(int* byteCount, const char* name, int metaFlags = 0);
    // Reads the bytes into data, or skips them when data is null, then aligns.
    void TransferTypelessData(int byteCount, void* data, int metaFlags = 0);
    void ReadDirect(void* destination, int byteCount) { m_Cache.Read(destination, byteCount); }

    // Reads (file ID, path ID) and returns the instance ID it stands for.
    int TransferPPtr();

    // True when count elements of at least elementBytes bytes fit in what the object still holds;
    // otherwise reports the file as corrupted.
    bool CheckCount(int count, int elementBytes);
    CachedReader& GetCachedReader() { return m_Cache; }

protected:
    BinaryReadTransferBase() : m_Flags(0) {}

    // A kind that can find a container's data outside the object hides this: true when it read the
    // container's place in the stream and nothing more is to be read for it.
    bool TryReadFromResourceImage() { return false; }

    friend class BinaryTransferBase<Derived>;
    CachedReader m_Cache;
    int m_Flags;

private:
    template <size_t kSize> static void ReverseBytes(unsigned char* bytes);
    template <class T> void ReadPrimitive(T& value);
    template <class T> void TransferValue(T& data);
    template <class Container> void TransferContainer(Container& data);
    Derived& GetDerived() { return static_cast<Derived&>(*this); }
};

template <class Derived, bool kSwapsBytes>
template <size_t kSize>
void BinaryReadTransferBase<Derived, kSwapsBytes>::ReverseBytes(unsigned char* bytes)
{
    for (size_t i = 0; i < kSize / 2; ++i)
    {
        unsigned char byte = bytes[i];
        bytes[i] = bytes[kSize - 1 - i];
        bytes[kSize - 1 - i] = byte;
    }
}

template <class Derived, bool kSwapsBytes>
template <class T>
void BinaryReadTransferBase<Derived, kSwapsBytes>::ReadPrimitive(T& value)
{
    if constexpr (kSwapsBytes)
    {
        unsigned char bytes[sizeof(T)];
        m_Cache.Read(bytes, static_cast<int>(sizeof(T)));
        ReverseBytes<sizeof(T)>(bytes);
        memcpy(&value, bytes, sizeof(T));
    }
    else
        m_Cache.Read(value);
}

template <class Derived, bool kSwapsBytes>
template <class T>
void BinaryReadTransferBase<Derived, kSwapsBytes>::TransferValue(T& data)
{
    if constexpr (SerializeTraits::PersistentReference<T>)
        data.SetInstanceID(TransferPPtr());
    else if constexpr (std::is_same_v<T, bool>)
    {
        // Any byte other than 0 is true; copying it into a bool as it stands would be undefined.
        unsigned char byte = 0;
        m_Cache.Read(byte);
        data = byte != 0;
    }
    else if constexpr (SerializeTraits::kIsPrimitive<T>)
        ReadPrimitive(data);
    else if constexpr (SerializeTraits::kIsString<T> || SerializeTraits::IsVector<T>::value ||
                       SerializeTraits::IsSet<T>::value || SerializeTraits::IsMap<T>::value)
        TransferContainer(data);
    else if constexpr (SerializeTraits::IsPair<T>::value)
    {
        TransferValue(data.first);
        TransferValue(data.second);
    }
    else
        data.Transfer(GetDerived());
}

template <class Derived, bool kSwapsBytes>
template <class Container>
void BinaryReadTransferBase<Derived, kSwapsBytes>::TransferContainer(Container& data)
{
    if (GetDerived().TryReadFromResourceImage())
        return;
    typedef typename Container::value_type Stored;
    int count = 0;
    ReadPrimitive(count);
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
        if constexpr (kSwapsBytes && sizeof(Stored) > 1)
        {
            for (Stored& element : data)
                ReverseBytes<sizeof(Stored)>(reinterpret_cast<unsigned char*>(&element));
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
