/*
 * Supplies the class-registry macros that engine object classes use. The declaration macro gives a
 * class its Super typedef, static and virtual class-ID queries, and two static hooks; the
 * implement macros define those hooks. Each class's RegisterClassAndBase passes
 * RegisterClassWithBase its own ID, name, size and producer, together with its base's ID and
 * register hook, so the base chain can be registered base first. The declaration macro ends in a
 * public section, so members written after it are public, as with the constructors that follow it.
 */
#pragma once
#include <new>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"

// Class-registry boilerplate of an engine class. OXBEL_DECLARE_CLASS goes first in the class body; the matching
// OXBEL_IMPLEMENT_CLASS (or OXBEL_IMPLEMENT_ABSTRACT_CLASS) goes into the class's .cpp file. The class must
// have a constructor (BaseAllocator*, ObjectCreationMode), and its register function registers the base first.
#define OXBEL_DECLARE_CLASS(Klass, Base)                                                                               \
public:                                                                                                                \
    typedef Base Super;                                                                                                \
    static int GetClassIDStatic()                                                                                      \
    {                                                                                                                  \
        return ClassID(Klass);                                                                                         \
    }                                                                                                                  \
    static const char* GetClassStringStatic()                                                                          \
    {                                                                                                                  \
        return #Klass;                                                                                                 \
    }                                                                                                                  \
    int GetClassID() const override                                                                                    \
    {                                                                                                                  \
        return ClassID(Klass);                                                                                         \
    }                                                                                                                  \
    static void RegisterClassAndBase();                                                                                \
    static Object* ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode);

// Registers a class after making sure its base is registered.
void RegisterClassWithBase(int classID, int baseClassID, ClassCallback registerBase, const char* name, int size,
                           ObjectProducer producer, bool isAbstract);

// The producer that concrete classes register: it constructs a T in storage taken from the given
// allocator and passes the same allocator and creation mode to T's constructor.
template <class T> Object* ProduceObjectOfType(BaseAllocator* allocator, ObjectCreationMode mode)
{
    // Only sizeof(T) bytes are requested, so the producer must be instantiated for the exact class
    // it builds. OXBEL_IMPLEMENT_CLASS does this with Klass itself.
    void* memory = allocator->Allocate(sizeof(T));
    // When the allocator returns null, the constructor never runs and the producer answers null.
    // Otherwise the object is built in place with placement new.
    return memory ? new (memory) T(allocator, mode) : nullptr;
}

// Defines the two declared hooks for a concrete class. The producer builds a Klass through
// ProduceObjectOfType, and the register hook passes false for isAbstract along with sizeof(Klass)
// and the class name as a string. Super must be a class that also uses OXBEL_DECLARE_CLASS, since
// its GetClassIDStatic and RegisterClassAndBase are named here.
#define OXBEL_IMPLEMENT_CLASS(Klass)                                                                                   \
    Object* Klass::ProduceInstance(BaseAllocator* allocator, ObjectCreationMode mode)                                  \
    {                                                                                                                  \
        return ProduceObjectOfType<Klass>(allocator, mode);                                                            \
    }                                                                                                                  \
    void Klass::RegisterClassAndBase()                                                                                 \
    {                                                                                                                  \
        RegisterClassWithBase(ClassID(Klass), Super::GetClassIDStatic(), &Super::RegisterClassAndBase, #Klass,         \
                              sizeof(Klass), &Klass::ProduceInstance, false);                                          \
    }

// Abstract classes register a producer that yields nothing, so Produce answers null for them.
#define OXBEL_IMPLEMENT_ABSTRACT_CLASS(Klass)                                                                          \
    Object* Klass::ProduceInstance(BaseAllocator*, ObjectCreationMode)                                                 \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }                                                                                                                  \
    void Klass::RegisterClassAndBase()                                                                                 \
    {                                                                                                                  \
        RegisterClassWithBase(ClassID(Klass), Super::GetClassIDStatic(), &Super::RegisterClassAndBase, #Klass,         \
                              sizeof(Klass), &Klass::ProduceInstance, true);                                           \
    }

// A class that has no members of its own yet: identity and registration only.
#define OXBEL_SHELL_CLASS(Klass, Base)                                                                                 \
    class Klass : public Base                                                                                          \
    {                                                                                                                  \
        OXBEL_DECLARE_CLASS(Klass, Base)                                                                               \
        Klass(BaseAllocator* allocator, ObjectCreationMode mode) : Base(allocator, mode) {}                            \
    };
