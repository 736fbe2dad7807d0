/*
 * Walks an object's fields and passes each persistent reference to a GenerateIDFunctor, storing
 * the answer back when write-back is set. Transfer sorts each field at compile time: references go
 * through TransferPPtr, primitives and strings are skipped, and containers, pairs and other types
 * recurse through TransferValue down to their own Transfer methods. Meta flags given on a field
 * are pushed for its contents and popped afterwards, so the functor sees the combined flags of
 * every enclosing field.
 */
#pragma once
#include <vector>

#include "Runtime/Serialize/SerializeFlags.h"
#include "Runtime/Serialize/SerializeTraits.h"

class GenerateIDFunctor;

// The transfer kind that visits every object reference of an object and hands it to a functor, which may
// replace it (write-back set). Plain values are skipped. Main thread only, one pass per object.
class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(int options, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }

    // No bytes are read or written, so code that branches on these queries treats the pass as a
    // walk over references only.
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsRemapPPtrTransfer() { return true; }
    static constexpr bool IsBuildingTypeTree() { return false; }
    int GetFlags() const { return m_Options; }
    bool IsSerializingForFile() const { return (m_Options & kReadWriteFromSerializedFile) != 0; }

    template <class T> void Transfer(T& data, const char* name, int metaFlags = 0);
    template <class T> void TransferWithTypeString(T& data, const char* name, const char*, int metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }

    // Alignment, versions and typeless data hold no references, so these do nothing here.
    void Align() {}
    void SetVersion(int) {}
    void AddMetaFlag(int) {}
    void TransferTypeless(int*, const char*, int = 0) {}
    void TransferTypelessData(int, void*, int = 0) {}

    // Hands one reference to the functor; returns what it answered (stored by the caller when writing back).
    int TransferPPtr(int instanceID, int metaFlags);
    bool ShouldWriteBack() const { return m_WriteBack; }

    void PushMetaFlag(int metaFlags);
    void PopMetaFlag();
    int GetMetaFlags() const { return m_CurrentMetaFlags; }

private:
    template <class T> void TransferValue(T& data);

    GenerateIDFunctor* m_Functor;
    std::vector<int> m_MetaFlagStack;
    int m_CurrentMetaFlags;
    int m_Options;
    bool m_WriteBack;
};

template <class T> void PPtrRemapTransfer::Transfer(T& data, const char*, int metaFlags)
{
    // The reference's own flags are pushed only around the functor call inside TransferPPtr; the
    // stored ID changes only in a write-back pass.
    if constexpr (SerializeTraits::PersistentReference<T>)
    {
        int newID = TransferPPtr(data.GetInstanceID(), metaFlags);
        if (m_WriteBack)
            data.SetInstanceID(newID);
    }
    else if constexpr (SerializeTraits::kIsPrimitive<T> || SerializeTraits::kIsString<T>)
        return;
    else
    {
        // Pushing and popping around the whole sub-transfer makes every reference inside inherit
        // this field's flags.
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        TransferValue(data);
        if (metaFlags != 0)
            PopMetaFlag();
    }
}

template <class T> void PPtrRemapTransfer::TransferValue(T& data)
{
    if constexpr (SerializeTraits::IsVector<T>::value)
    {
        typedef typename T::value_type Stored;
        // A vector of primitives or strings is skipped whole rather than element by element.
        if constexpr (!SerializeTraits::kIsPrimitive<Stored> && !SerializeTraits::kIsString<Stored>)
            for (Stored& element : data)
                Transfer(element, "data");
    }
    else if constexpr (SerializeTraits::IsMap<T>::value)
    {
        for (auto& element : data)
        {
            // Keys order the map, so they are visited but never rewritten.
            auto key = element.first;
            Transfer(key, "first");
            Transfer(element.second, "second");
        }
    }
    else if constexpr (SerializeTraits::IsSet<T>::value)
    {
        // Set elements are const, so each is walked through a copy and any new ID it is given is
        // dropped.
        for (const auto& element : data)
        {
            auto copy = element;
            Transfer(copy, "data");
        }
    }
    else if constexpr (SerializeTraits::IsPair<T>::value)
    {
        Transfer(data.first, "first");
        Transfer(data.second, "second");
    }
    else
        data.Transfer(*this);
}
