#pragma once
#include <string>
#include <vector>

#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Utilities/UTF16String.h"

// Conversions between engine values and managed ones, used by internal calls and by everything that hands
// values to scripts. Safe on the main thread and on the attached loading thread.

// Never null: text that is not valid UTF-8 gives the empty managed string.
MonoString* MonoStringFromUTF8(const char* text);
MonoString* MonoStringFromStdString(const std::string& text);
// UTF-8 text of a managed string; null gives "". Short ASCII strings (up to 256 units) are copied without
// the runtime's conversion.
std::string MonoStringToStdString(MonoString* text);

// A view of the managed string's own UTF-16 characters, valid while the string lives (copy it to keep it); null
// and "" give an empty view.
UTF16String MonoStringToUTF16View(MonoString* text);

int GetMonoArrayLength(MonoArray* array);
// 0 for a null array.
int GetMonoArrayLengthOrZero(MonoArray* array);
// The address of element 0 of an array of elementSize-byte values.
void* GetMonoArrayElements(MonoArray* array, int elementSize);
// A new array of count elements of the class, filled from source by one copy; a null source gives 0 elements.
MonoArray* CreateMonoArrayFromBuffer(const void* source, int count, MonoClass* elementClass);

class Object;

// A new array whose element class is the managed class of the class ID, element i the wrapper of object i (null
// where an object has no wrapper class). Null when the class ID has no managed class.
MonoArray* CreateMonoArrayOfWrappers(Object* const* objects, int count, int classID);
// The instance IDs of an array of wrappers (0 for null elements); a null array gives none.
std::vector<int> MonoArrayToInstanceIDs(MonoArray* wrappers);

// A boxed Boolean that is true; false for null and for anything else.
bool IsBoxedTrue(MonoObject* object);
// The class that a System.Type object describes; null for null.
MonoClass* MonoClassFromSystemType(MonoObject* systemType);
