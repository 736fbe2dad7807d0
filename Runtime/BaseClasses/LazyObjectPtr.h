#pragma once
#include <cstdint>

class Object;

// One pointer-sized word holding either an object pointer (bit 0 clear) or an instance ID with bit 0 set
// (instance IDs are even). A reference read from a file stays an ID until first used; resolving it caches the
// pointer. 0 is no object.
class LazyObjectPtr
{
public:
    LazyObjectPtr() = default;
    explicit LazyObjectPtr(Object* object) { SetObject(object); }

    void SetObject(Object* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID == 0 ? 0 : (static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u);
    }
    bool IsNull() const { return m_Word == 0; }
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    // The instance ID named by the word, without resolving it.
    int GetInstanceID() const;
    uintptr_t GetWord() const { return m_Word; }
    void SetWord(uintptr_t word) { m_Word = word; }

private:
    uintptr_t m_Word = 0;
};

// The object an unresolved word (an instance ID) names; see ResolveLazyObjectPointer.
Object* ResolveLazyObjectID(LazyObjectPtr& pointer, int expectedClassID);

// The object the word names, looked up in the ID map or loaded from its file, when it is of the expected class or
// derives from it; the result is written back into the word. An ID from a file that names an object of another
// class (damaged data) reads as null: the word is cleared and the mismatch reported once. Null when the object
// cannot be found. A resolved word (the usual case: every link once used) costs no call.
inline Object* ResolveLazyObjectPointer(LazyObjectPtr& pointer, int expectedClassID)
{
    uintptr_t word = pointer.GetWord();
    if ((word & 1u) == 0)
        return reinterpret_cast<Object*>(word);
    return ResolveLazyObjectID(pointer, expectedClassID);
}

template <class T> T* ResolveLazyObjectPointer(LazyObjectPtr& pointer)
{
    return static_cast<T*>(ResolveLazyObjectPointer(pointer, T::GetClassIDStatic()));
}
