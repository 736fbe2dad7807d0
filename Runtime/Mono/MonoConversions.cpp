/*
 * Converts strings, arrays, booleans and type objects between engine and managed forms, creating
 * managed values in the current domain. Strings fall back to the empty managed string rather than
 * null, and arrays of engine objects are filled with wrappers from GetManagedWrapper, whose
 * instance IDs are read back from the wrapper fields.
 */
#include "Runtime/Mono/MonoConversions.h"

#include <cstring>

#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
// Strings longer than this many UTF-16 units always use the runtime's conversion, even when they
// are pure ASCII.
const int kShortStringLength = 256;
}

MonoString* MonoStringFromUTF8(const char* text)
{
    MonoDomain* domain = mono_domain_get();
    // The runtime answers null for invalid UTF-8.
    MonoString* result = mono_string_new(domain, text ? text : "");
    // The fallback builds "" with an explicit length 0.
    return result ? result : mono_string_new_len(domain, "", 0);
}

MonoString* MonoStringFromStdString(const std::string& text)
{
    return MonoStringFromUTF8(text.c_str());
}

std::string MonoStringToStdString(MonoString* text)
{
    if (!text)
        return std::string();
    int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    // "Hello" is 5 units all below 128 and is copied unit by unit; a string holding "é" (unit
    // 0xE9) fails the test and takes the runtime path.
    if (length <= kShortStringLength)
    {
        bool isAscii = true;
        for (int i = 0; i < length && isAscii; ++i)
            isAscii = units[i] < 128;
        if (isAscii)
        {
            std::string narrow(static_cast<size_t>(length), '\0');
            for (int i = 0; i < length; ++i)
                narrow[static_cast<size_t>(i)] = static_cast<char>(units[i]);
            return narrow;
        }
    }
    // The runtime's buffer is copied into the std::string before it is released with mono_free.
    char* utf8 = mono_string_to_utf8(text);
    std::string result = utf8 ? utf8 : "";
    mono_free(utf8);
    return result;
}

UTF16String MonoStringToUTF16View(MonoString* text)
{
    if (!text)
        return UTF16String();
    // No characters are copied; the view points into the managed string's own storage.
    return UTF16String::View(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), mono_string_length(text));
}

int GetMonoArrayLength(MonoArray* array)
{
    return static_cast<int>(mono_array_length(array));
}

int GetMonoArrayLengthOrZero(MonoArray* array)
{
    return array ? GetMonoArrayLength(array) : 0;
}

void* GetMonoArrayElements(MonoArray* array, int elementSize)
{
    return mono_array_addr_with_size(array, elementSize, 0);
}

MonoArray* CreateMonoArrayFromBuffer(const void* source, int count, MonoClass* elementClass)
{
    if (!source || count < 0)
        count = 0;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
    if (!array || count == 0)
        return array;
    // The element size comes from the rank-1 array class, so a struct element class gives its
    // unboxed size and the copy moves count times that many bytes.
    int elementSize = mono_array_element_size(mono_array_class_get(elementClass, 1));
    memcpy(GetMonoArrayElements(array, elementSize), source, static_cast<size_t>(count) * elementSize);
    return array;
}

MonoArray* CreateMonoArrayOfWrappers(Object* const* objects, int count, int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* elementClass = manager ? manager->ClassIDToMonoClass(classID) : nullptr;
    if (!elementClass)
        return nullptr;
    // A null object list or a negative count gives an empty array, not null.
    if (!objects || count < 0)
        count = 0;
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(count));
    for (int i = 0; array && i < count; ++i)
        mono_array_setref(array, i, GetManagedWrapper(objects[i]));
    return array;
}

std::vector<int> MonoArrayToInstanceIDs(MonoArray* wrappers)
{
    std::vector<int> instanceIDs;
    int count = GetMonoArrayLengthOrZero(wrappers);
    instanceIDs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // A null element becomes instance ID 0, keeping the result the same length as the array.
        MonoObject* wrapper = mono_array_get(wrappers, MonoObject*, i);
        instanceIDs.push_back(wrapper ? GetWrapperFields(wrapper)->instanceID : 0);
    }
    return instanceIDs;
}

bool IsBoxedTrue(MonoObject* object)
{
    if (!object)
        return false;
    MonoType* type = mono_class_get_type(mono_object_get_class(object));
    // Only a boxed Boolean counts, so a boxed Int32 holding 1 answers false.
    if (mono_type_get_type(type) != MONO_TYPE_BOOLEAN)
        return false;
    return *static_cast<const uint8_t*>(mono_object_unbox(object)) != 0;
}

MonoClass* MonoClassFromSystemType(MonoObject* systemType)
{
    if (!systemType)
        return nullptr;
    // A type object the runtime cannot resolve gives null.
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(systemType));
    return type ? mono_class_from_mono_type(type) : nullptr;
}
