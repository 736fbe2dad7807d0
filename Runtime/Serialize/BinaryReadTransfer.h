#pragma once
#include <string>

#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/SerializeTraits.h"

class CacheBase;
class ResourceImage;

// The transfer kind that reads an object's fields in native byte order through a CachedReader. Counts and
// lengths read from the stream are checked against the bytes the object still holds before anything is
// allocated: a bad one reports the file as corrupted and leaves the container empty.
class BinaryReadTransfer
{
public:
    enum
    {
        kResourceImageCount = 3
    };

    BinaryReadTransfer();

    // Binds the reader to [start, start + size) of cache.
    void SetupRead(CacheBase& cache, int start, int size, int options = 0);
    // Returns the final absolute position.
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

    // Reads the byte count; a negative count or one larger than the data left becomes 0 (reported).
    void TransferTypeless(int* byteCount, const char* name, int metaFlags = 0);
    // Reads the bytes into data, or skips them when data is null, then aligns.
    void TransferTypelessData(int byteCount, void* data, int metaFlags = 0);
    void ReadDirect(void* destination, int byteCount) { m_Cache.Read(destination, byteCount); }

    // Reads (file ID, path ID) and returns the instance ID it stands for.
    int TransferPPtr();

    // The images of the file being read (entries may be null); the transfer does not own them.
    void SetResourceImage(int index, ResourceImage* image);
    // Makes entry index the active image: the next container is stored in it as ("ri_size", "ri_offset").
    void ActivateResourceImage(int index);
    bool IsResourceImageActive() const { return m_ActiveImage != nullptr || m_ActiveImageRequested; }
    // The address offset bytes into the active image; null (reported) with no image or a bad range.
    const unsigned char* GetResourceImageData(unsigned int offset, unsigned int size);
    // Where data of the active image lies, for data streamed later instead of read now; the path is empty
    // with no active image.
    std::string GetResourceImagePath() const;

    // True when count elements of at least elementBytes bytes fit in what the object still holds;
    // otherwise reports the file as corrupted.
    bool CheckCount(int count, int elementBytes);
    CachedReader& GetCachedReader() { return m_Cache; }

private:
    template <class T>
    void TransferValue(T& data);
    template <class Container>
    void TransferContainer(Container& data);
    void ReadFromActiveResourceImage();

    CachedReader m_Cache;
    ResourceImage* m_ActiveImage;
    ResourceImage* m_Images[kResourceImageCount];
    bool m_ActiveImageRequested;
    int m_Flags;
};

template <class T>
void BinaryReadTransfer::Transfer(T& data, const char*, int)
{
    TransferValue(data);
}

template <class T>
void BinaryReadTransfer::TransferValue(T& data)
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
        m_Cache.Read(data);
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
void BinaryReadTransfer::TransferContainer(Container& data)
{
    if (IsResourceImageActive())
    {
        ReadFromActiveResourceImage();
        return;
    }
    typedef typename Container::value_type Stored;
    int count = 0;
    m_Cache.Read(count);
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
