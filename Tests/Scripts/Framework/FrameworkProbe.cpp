/*
 * Looks up a static method of a script test class by name and argument count, calls it, and turns
 * its result into text. Value-type arguments arrive boxed and are passed as pointers to their
 * data, while objects and null pass as given. A missing method fails the test and gives an empty
 * string, as does any result that is not a string.
 */
#include "Tests/Scripts/Framework/FrameworkProbe.h"

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"

std::string Probe(const char* className, const char* method, std::initializer_list<void*> arguments)
{
    MonoMethod* probe =
        mono_class_get_method_from_name(GetScriptTestClass(className), method, static_cast<int>(arguments.size()));
    EXPECT_NE(probe, nullptr) << className << "." << method;
    if (!probe)
        return std::string();
    std::vector<void*> values;
    for (void* argument : arguments)
    {
        MonoObject* boxed = static_cast<MonoObject*>(argument);
        // Mono wants a value type as the address of its data, so a boxed float or bool is unboxed;
        // strings and other objects go as the object itself.
        values.push_back(boxed && mono_class_is_valuetype(mono_object_get_class(boxed)) ? mono_object_unbox(boxed)
                                                                                        : argument);
    }
    // With no arguments Mono gets a null argument array rather than an empty vector's data
    // pointer.
    MonoObject* result = CallStaticMonoMethod(probe, values.empty() ? nullptr : values.data());
    return result && mono_object_get_class(result) == mono_get_string_class()
               ? MonoStringToStdString(reinterpret_cast<MonoString*>(result))
               : std::string();
}

MonoObject* BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

MonoObject* BoxBool(bool value)
{
    // The box copies a mono_bool, not a C++ bool, so the flag is widened first.
    mono_bool flag = value ? 1 : 0;
    return mono_value_box(mono_domain_get(), mono_get_boolean_class(), &flag);
}
