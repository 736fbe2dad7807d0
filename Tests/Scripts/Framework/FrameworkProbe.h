#pragma once
#include <initializer_list>
#include <string>

#include "Runtime/Mono/MonoTypes.h"

// Calls a static method of a probe class of the framework test scripts with the arguments (value types boxed;
// they travel unboxed) and answers its text result, empty when it gives none.
std::string Probe(const char* className, const char* method, std::initializer_list<void*> arguments = {});
MonoObject* BoxFloat(float value);
MonoObject* BoxBool(bool value);
