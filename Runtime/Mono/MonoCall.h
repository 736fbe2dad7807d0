#pragma once
#include "Runtime/Mono/MonoTypes.h"

class Object;

// Native-to-managed calls. None of them lets a managed exception escape: a thrown exception is logged against
// the context object and the call answers null. Main thread only.

// The directly callable entry of a method (instance, exception slot) when direct calls are on; else null.
void* GetCompiledMethodPointer(MonoDomain* domain, MonoMethod* method);
// Calls a parameterless instance method through its entry when one is given, else through the runtime's
// invoke. *exception is set when it threw.
MonoObject* InvokeMethodDirectOrRuntime(MonoMethod* method, void* compiledMethod, MonoObject* instance,
                                        MonoException** exception);
// The same for a method returning bool (an enumerator's MoveNext); false when it threw.
bool InvokeBoolMethodDirectOrRuntime(MonoMethod* method, void* compiledMethod, MonoObject* instance,
                                     MonoException** exception);

// A method with no parameter or one; an argument that does not fit the parameter type goes through the
// managed reflection entry points. The context object names the engine object a report is about.
MonoObject* CallMonoMethod(MonoClass* klass, MonoObject* instance, MonoMethod* method, MonoObject* argument,
                           Object* context);
MonoObject* CallMonoMethodByName(MonoObject* instance, const char* methodName, MonoObject* argument, Object* context);
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments);
MonoObject* CallStaticMonoMethod(MonoMethod* method, void** arguments, MonoException** exception);
MonoObject* CallStaticEngineMethod(const char* className, const char* methodName, void** arguments);
MonoObject* CallStaticEngineMethod(const char* className, const char* methodName, void** arguments,
                                   MonoException** exception);
// Runs the parameterless constructor that the object's own class declares; nothing when there is none.
void CallDefaultConstructor(MonoObject* object, MonoException** exception);
void CallDefaultConstructor(MonoObject* object);

// Lookups over a class and its bases; the first match wins.
MonoMethod* FindMethodByName(MonoClass* klass, const char* name, bool isStatic);
MonoMethod* FindParameterlessInstanceMethod(MonoClass* klass, const char* name);
// An instance method whose name ends with the suffix (finds explicit interface implementations).
MonoMethod* FindInstanceMethodBySuffix(MonoClass* klass, const char* suffix);
