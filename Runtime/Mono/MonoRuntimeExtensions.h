#pragma once
#include "Runtime/Mono/MonoTypes.h"

// What the engine adds to the embedded runtime: a switch for direct calls of compiled managed code, the socket
// security flag and host name that the class library asks for, and a registry of native entry points that
// scripts import from "__Internal" (plug-ins linked into the executable without exported symbols).

extern "C"
{
    // Nonzero: native code calls managed methods through their compiled entry points instead of the runtime's
    // invoke. Set by RegisterMonoModules before the runtime starts; never cleared.
    extern int mono_aot_direct_icalls;

    void mono_socket_security_set_enabled(int enabled);
    // Adds (or replaces) a name -> address entry. Called before the runtime starts; the name must outlive the run.
    void mono_dl_register_static_symbol(const char* name, void* address);
}

bool GetSocketSecurityEnabled();
// Registry lookup alone (null when absent).
void* FindStaticSymbol(const char* name);
// The lookup behind "__Internal" imports: the executable's own symbols first, then the registry. On failure
// returns null and, when error is given, a malloc'ed copy of the platform's error text (or null).
void* LookupInternalImport(const char* name, char** error);

// Registers the runtime-level internal calls and routes "__Internal" imports through LookupInternalImport.
// Called by InitializeMono after the root domain exists.
void InstallMonoRuntimeExtensions();
void UninstallMonoRuntimeExtensions();

// The native side of the runtime-level internal calls (exposed for tests).
bool Environment_get_SocketSecurityEnabled();
MonoString* Environment_get_EmbeddingHostName();
void OxbelLogWriter_WriteStringToStandardOutput(MonoString* text);
