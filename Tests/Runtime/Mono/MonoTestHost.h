#pragma once
#include <string>

#include "Runtime/Mono/MonoTypes.h"

class MonoManager;

// The runtime starts once per test executable (it cannot be restarted in one process): the test host boots it
// from the test data folder, loads the engine assembly and the test scripts, and shuts it down at the end.

const std::string& GetMonoTestDataFolder();
const std::string& GetMonoTestManagedFolder();
// The console text printed while the runtime started.
const std::string& GetMonoStartupConsole();
MonoManager& GetTestMonoManager();

MonoClass* GetTestScriptClass(const char* name);
MonoMethod* GetTestScriptMethod(const char* className, const char* methodName, int parameterCount = -1);
MonoObject* NewTestScriptObject(const char* className);
// The message of a managed exception, read through the class library.
std::string GetManagedExceptionMessage(MonoException* exception);
