#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Names: int is "int" and 32-bit unsigned is "UInt32"; fields stored under another name of the same type
// ("SInt32", "unsigned int") use TransferWithTypeString.
// Compile-time description of the value types the transfer kinds know: primitives with their type names,
// the standard containers, persistent references and classes with a templated Transfer member.
// Included only by the transfer kinds' headers, which class routines include in their .cpp files.

namespace SerializeTraits
{
template <class T> constexpr const char* PrimitiveTypeName()
{
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, signed char>)
        return "SInt8";
    else if constexpr (std::is_same_v<T, unsigned char>)
        return "UInt8";
    else if constexpr (std::is_same_v<T, short>)
        return "SInt16";
    else if constexpr (std::is_same_v<T, unsigned short>)
        return "UInt16";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, unsigned int>)
        return "UInt32"; // the stored fields of this type (packed colours, bit fields, GUIDs) are named so
    else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>)
        return "SInt64";
    else if constexpr (std::is_same_v<T, unsigned long long> || std::is_same_v<T, unsigned long>)
        return "UInt64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else
        return nullptr;
}

template <class T> constexpr bool kIsPrimitive = std::is_arithmetic_v<T>&& PrimitiveTypeName<T>() != nullptr;

// Primitives whose bytes can be copied as a block (bool is normalised one by one).
template <class T> constexpr bool kIsBulkCopyable = kIsPrimitive<T> && !std::is_same_v<T, bool>;

template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};
template <class T, class A> struct IsVector<std::list<T, A>> : std::true_type
{
};

template <class T> struct IsSet : std::false_type
{
};
template <class T, class C, class A> struct IsSet<std::set<T, C, A>> : std::true_type
{
};

template <class T> struct IsMap : std::false_type
{
};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type
{
};
template <class K, class V, class C, class A> struct IsMap<std::multimap<K, V, C, A>> : std::true_type
{
};

template <class T> struct IsPair : std::false_type
{
};
template <class A, class B> struct IsPair<std::pair<A, B>> : std::true_type
{
};

// A persistent object reference: an instance ID in memory, (file ID, path ID) in files.
template <class T>
concept PersistentReference = requires(T& reference, const T& constReference)
{
    {constReference.GetInstanceID()};
    reference.SetInstanceID(0);
    {T::GetTypeString()};
    typename T::IsPersistentReference;
};

template <class T> constexpr bool kIsString = std::is_same_v<T, std::string>;

// Least bytes one element takes in a stream: bounds element counts read from damaged data.
template <class T> constexpr int MinimumElementBytes()
{
    if constexpr (kIsPrimitive<T>)
        return static_cast<int>(sizeof(T));
    else if constexpr (PersistentReference<T>)
        return 8;
    else if constexpr (kIsString<T> || IsVector<T>::value || IsSet<T>::value || IsMap<T>::value)
        return 4;
    else if constexpr (requires { T::kMinimumStoredBytes; })
        return T::kMinimumStoredBytes; // a record that states its stored size
    else
        return 1;
}

// The type name of a value in type trees.
template <class T> const char* GetTypeString()
{
    if constexpr (kIsPrimitive<T>)
        return PrimitiveTypeName<T>();
    else if constexpr (kIsString<T>)
        return "string";
    else if constexpr (IsSet<T>::value)
        return "set";
    else if constexpr (IsMap<T>::value)
        return "map";
    else if constexpr (IsVector<T>::value)
        return "vector";
    else if constexpr (IsPair<T>::value)
        return "pair";
    else
        return T::GetTypeString();
}

template <class T>
constexpr bool kIsByteElement =
    std::is_same_v<T, unsigned char> || std::is_same_v<T, char> || std::is_same_v<T, signed char>;
} // namespace SerializeTraits
