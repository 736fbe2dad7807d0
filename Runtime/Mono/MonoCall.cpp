// Calls managed methods from native code and finds methods by name over a class hierarchy.
// CallMonoMethod checks the method, the instance or class, and the parameter count. When the
// single argument already fits the parameter type it invokes the method through the runtime;
// otherwise it goes through the managed InvokeMember or InvokeStatic helpers fetched from the
// MonoManager's common methods. Call variants that take an exception slot clear it first and hand
// any thrown exception back, while the others log it and return null. The Find functions share one
// walk that checks a class's own methods before its parents', so the most derived match wins.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoCall"
#include "Runtime/Mono/MonoCall.h"

#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntimeExtensions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The runtime's unmanaged entry of an instance method: (this, exception slot).
typedef MonoObject* (*InstanceObjectEntry)(MonoObject* instance, MonoException** exception);
// The bool twin of the entry above; callers treat any nonzero mono_bool as true.
typedef mono_bool (*InstanceBoolEntry)(MonoObject* instance, MonoException** exception);

// A report with no context object carries instance ID 0, so it is tied to no engine object.
int ContextInstanceID(Object* context)
{
    return context ? context->GetInstanceID() : 0;
}

// Gives the ID that thrown exceptions are logged against: 0 for null, for objects that are not
// engine wrappers, and while no manager or Object class is available.
int InstanceIDOfManagedObject(MonoObject* instance)
{
    if (!instance)
        return 0;
    // Only wrappers of engine objects carry an instance ID.
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* objectClass = manager ? manager->GetCommonClass(kCommonObject) : nullptr;
    // Wrapper fields are read only after this class test, since other managed objects do not have
    // that layout.
    if (!objectClass || !mono_object_isinst(instance, objectClass))
        return 0;
    return GetWrapperFields(instance)->instanceID;
}

// Decides whether the argument can be passed as is; a false answer sends the call through the
// reflection helper instead.
bool ArgumentFitsParameter(MonoObject* argument, MonoType* parameterType)
{
    int typeCode = mono_type_get_type(parameterType);
    MonoClass* argumentClass = mono_object_get_class(argument);
    // For the primitive codes BOOLEAN through R8 the argument must be a boxed value of the very
    // same code, so a boxed Int32 does not fit a Single parameter.
    if (typeCode >= MONO_TYPE_BOOLEAN && typeCode <= MONO_TYPE_R8)
        return mono_type_get_type(mono_class_get_type(argumentClass)) == typeCode &&
               mono_class_is_valuetype(argumentClass);
    switch (typeCode)
    {
    case MONO_TYPE_VALUETYPE:
        // Structs must match the parameter's class exactly.
        return argumentClass == mono_class_from_mono_type(parameterType);
    case MONO_TYPE_CLASS:
        // The third argument 0 turns interface checks off, so only the class chain counts.
        return mono_class_is_subclass_of(argumentClass, mono_class_from_mono_type(parameterType), 0) != 0;
    case MONO_TYPE_STRING:
        return argumentClass == mono_get_string_class();
    case MONO_TYPE_OBJECT:
        // An object parameter accepts any argument, including boxed value types.
        return true;
    default:
        // Any other parameter kind, such as arrays or generic instances, is left to the reflection
        // path.
        return false;
    }
}

// The runtime's invoke takes value-type arguments as pointers to their unboxed data and reference
// arguments as the object itself.
void* ArgumentForParameter(MonoObject* argument, MonoType* parameterType)
{
    int typeCode = mono_type_get_type(parameterType);
    if ((typeCode >= MONO_TYPE_BOOLEAN && typeCode <= MONO_TYPE_R8) || typeCode == MONO_TYPE_VALUETYPE)
        return mono_object_unbox(argument);
    return argument;
}

// Passes (target, method name, argument) to the managed helper; for a static method the target is
// the System.Type object of klass. Returns null without touching the exception slot when no
// manager or helper is found.
MonoObject* InvokeThroughReflection(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument,
                                    MonoException** exception)
{
    MonoManager* manager = GetMonoManagerPtr();
    bool isInstance = mono_signature_is_instance(mono_method_signature(method));
    MonoMethod* entry =
        manager ? manager->GetCommonMethod(isInstance ? kCommonInvokeMember : kCommonInvokeStatic) : nullptr;
    if (!entry)
        return nullptr;
    MonoObject* target =
        isInstance ? instance
                   : reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
    void* arguments[] = {target, MonoStringFromUTF8(mono_method_get_name(method)), argument};
    return mono_runtime_invoke(entry, nullptr, arguments, reinterpret_cast<MonoObject**>(exception));
}
} // namespace

// The domain is not used. A null answer makes the Invoke functions below fall back to the
// runtime's invoke.
void* GetCompiledMethodPointer(MonoDomain*, MonoMethod* method)
{
    if (!mono_aot_direct_icalls || !method)
        return nullptr;
    return mono_method_get_unmanaged_thunk(method);
}

// A given entry is called as (instance, exception slot), so it only fits parameterless instance
// methods.
MonoObject* InvokeMethodDirectOrRuntime(MonoMethod* method, void* compiledMethod, MonoObject* instance,
                                        MonoException** exception)
{
    *exception = nullptr;
    if (compiledMethod)
        return reinterpret_cast<InstanceObjectEntry>(compiledMethod)(instance, exception);
    return mono_runtime_invoke(method, instance, nullptr, reinterpret_cast<MonoObject**>(exception));
}

bool InvokeBoolMethodDirectOrRuntime(MonoMethod* method, void* compiledMethod, MonoObject* instance,
                                     MonoException** exception)
{
    *exception = nullptr;
    if (compiledMethod)
    {
        mono_bool result = reinterpret_cast<InstanceBoolEntry>(compiledMethod)(instance, exception);
        // A throw answers false even if the entry returned nonzero.
        return !*exception && result;
    }
    MonoObject* boxed = mono_runtime_invoke(method, instance, nullptr, reinterpret_cast<MonoObject**>(exception));
    return !*exception && IsBoxedTrue(boxed);
}

MonoObject* CallMonoMethod(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument,
                           Object* context)
{
    if (!method)
    {
        ErrorString("Failed to call function because it was null");
        return nullptr;
    }
    const char* methodName = mono_method_get_name(method);
    MonoMethodSignature* signature = mono_method_signature(method);
    // For an instance method the class is taken from the instance's runtime class, replacing
    // klass, so the reflection path and error messages use the actual class.
    if (mono_signature_is_instance(signature))
    {
        if (!instance)
        {
            ReportLogMessageString(Format("Failed to call function %s because the instance was null", methodName), 0,
                                   OXBEL_LOG_FILE, __LINE__, kLogModeError, ContextInstanceID(context));
            return nullptr;
        }
        klass = mono_object_get_class(instance);
    }
    else
    {
        // A static call ignores any instance passed in.
        instance = nullptr;
        if (!klass)
        {
            ReportLogMessageString(Format("Failed to call function %s because the class was null", methodName), 0,
                                   OXBEL_LOG_FILE, __LINE__, kLogModeError, ContextInstanceID(context));
            return nullptr;
        }
    }

    uint32_t parameterCount = mono_signature_get_param_count(signature);
    MonoException* exception = nullptr;
    MonoObject* result = nullptr;
    // With no parameters, any argument given is ignored.
    if (parameterCount == 0)
    {
        result = mono_runtime_invoke(method, instance, nullptr, reinterpret_cast<MonoObject**>(&exception));
    }
    else if (parameterCount != 1 || !argument)
    {
        // Reached for two or more parameters, or one parameter with no argument; for example, 2
        // parameters and an argument report "with 1 parameter but the function requires 2".
        std::string message =
            Format("Failed to call function %s of class %s\n", methodName, mono_class_get_name(klass));
        message += argument ? Format("Calling function %s with 1 parameter but the function requires %d.", methodName,
                                     static_cast<int>(parameterCount))
                            : Format("Calling function %s with no parameters but the function requires %d.", methodName,
                                     static_cast<int>(parameterCount));
        ReportLogMessageString(message, 0, OXBEL_LOG_FILE, __LINE__, kLogModeError, ContextInstanceID(context));
        return nullptr;
    }
    else
    {
        void* iterator = nullptr;
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        // Only the first parameter type is read, since the count here is exactly 1.
        if (ArgumentFitsParameter(argument, parameterType))
        {
            void* arguments[] = {ArgumentForParameter(argument, parameterType)};
            result = mono_runtime_invoke(method, instance, arguments, reinterpret_cast<MonoObject**>(&exception));
        }
        else
        {
            result = InvokeThroughReflection(klass, instance, method, argument, &exception);
        }
    }
    if (exception)
    {
        // The exception is logged against the instance's wrapper ID, not the context object; a
        // static call logs 0.
        LogMonoException(exception, InstanceIDOfManagedObject(instance));
        return nullptr;
    }
    return result;
}

// Only instance methods are searched, and the first name match in the hierarchy is taken whatever
// its parameter count, so a mismatched overload ends in the count error. A method that is not
// found is reported by CallMonoMethod as null.
MonoObject* CallMonoMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument, Object* context)
{
    if (!instance)
    {
        ReportLogMessageString(Format("Failed to call function %s because the instance was null", methodName), 0,
                               OXBEL_LOG_FILE, __LINE__, kLogModeError, ContextInstanceID(context));
        return nullptr;
    }
    MonoMethod* method = FindMethodByName(mono_object_get_class(instance), methodName, false);
    return CallMonoMethod(nullptr, instance, method, argument, context);
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments, MonoException** exception)
{
    *exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, reinterpret_cast<MonoObject**>(exception));
    // The result is dropped whenever the method threw.
    return *exception ? nullptr : result;
}

MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments)
{
    MonoException* exception = nullptr;
    MonoObject* result = CallStaticMonoMethod(method, arguments, &exception);
    if (exception)
        LogMonoException(exception);
    return result;
}

MonoObject* CallStaticEngineMethod(const char* className, const char* methodName, void** arguments,
                                   MonoException** exception)
{
    *exception = nullptr;
    MonoMethod* method = FindMethodInEngineNamespaces(className, methodName);
    // When nothing is found the exception slot stays null, so the logging overload adds nothing to
    // this error.
    if (!method)
    {
        ErrorString(Format("Couldn't call method %s because the class %s couldn't be found.", methodName, className));
        return nullptr;
    }
    return CallStaticMonoMethod(method, arguments, exception);
}

MonoObject* CallStaticEngineMethod(const char* className, const char* methodName, void** arguments)
{
    MonoException* exception = nullptr;
    MonoObject* result = CallStaticEngineMethod(className, methodName, arguments, &exception);
    if (exception)
        LogMonoException(exception);
    return result;
}

// Only the object's own class is searched, not its bases, and the first parameterless ".ctor"
// runs.
void CallDefaultConstructor(MonoObject* object, MonoException** exception)
{
    *exception = nullptr;
    MonoClass* klass = mono_object_get_class(object);
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), ".ctor") != 0)
            continue;
        if (mono_signature_get_param_count(mono_method_signature(method)) != 0)
            continue;
        mono_runtime_invoke(method, object, nullptr, reinterpret_cast<MonoObject**>(exception));
        return;
    }
}

void CallDefaultConstructor(MonoObject* object)
{
    MonoException* exception = nullptr;
    CallDefaultConstructor(object, &exception);
    if (exception)
        LogMonoException(exception);
}

namespace
{
// Restarts the method iterator for each class from the given one up to the root, so derived
// methods shadow base methods with the same match.
template <class Predicate> MonoMethod* FindMethodInHierarchy(MonoClass* klass, Predicate matches)
{
    for (; klass; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
            if (matches(method))
                return method;
    }
    return nullptr;
}

bool IsStaticMethod(MonoMethod* method)
{
    // The null second argument skips the implementation flags; only the static attribute bit is
    // tested.
    return (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0;
}
} // namespace

// Static and instance methods are kept apart: a static method of the same name never matches when
// isStatic is false.
MonoMethod* FindMethodByName(MonoClass* klass, const char* name, bool isStatic)
{
    return FindMethodInHierarchy(
        klass, [&](MonoMethod* method)
        { return IsStaticMethod(method) == isStatic && strcmp(mono_method_get_name(method), name) == 0; });
}

MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name)
{
    return FindMethodInHierarchy(klass,
                                 [&](MonoMethod* method)
                                 {
                                     return !IsStaticMethod(method) &&
                                            strcmp(mono_method_get_name(method), name) == 0 &&
                                            mono_signature_get_param_count(mono_method_signature(method)) == 0;
                                 });
}

// With suffix "MoveNext", both "MoveNext" and "System.Collections.IEnumerator.MoveNext" match.
MonoMethod* FindInstanceMethodBySuffix(MonoClass* klass, const char* suffix)
{
    size_t suffixLength = strlen(suffix);
    return FindMethodInHierarchy(klass,
                                 [&](MonoMethod* method)
                                 {
                                     if (IsStaticMethod(method))
                                         return false;
                                     const char* name = mono_method_get_name(method);
                                     size_t length = strlen(name);
                                     // The length test keeps name + length - suffixLength from
                                     // pointing before the start of the name.
                                     return length >= suffixLength && strcmp(name + length - suffixLength, suffix) == 0;
                                 });
}
