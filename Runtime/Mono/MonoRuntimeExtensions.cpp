/*
 * Adds the engine's pieces to the embedded runtime: the class library's internal calls (socket
 * security flag, host name, log output) and the resolution of "__Internal" imports. Such imports
 * are routed by a DLL map onto a library name that no file carries, so the runtime hands them to a
 * registered fallback, which looks the symbol up with LookupInternalImport. That lookup checks the
 * executable's own symbols first, then the name-to-address registry filled through
 * mono_dl_register_static_symbol. The registry is created on the first registration and never
 * freed. InstallMonoRuntimeExtensions and UninstallMonoRuntimeExtensions pair up around the
 * fallback handler and the pinned host-name handle.
 */
#include "Runtime/Mono/MonoRuntimeExtensions.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unordered_map>

#include "Runtime/Mono/MonoIncludes.h"

extern "C"
{
    int mono_aot_direct_icalls = 0;
}

namespace
{
// Starts enabled (1) until mono_socket_security_set_enabled stores another value; any nonzero
// value reads as enabled.
int gSocketSecurityEnabled = 1;
MonoString* gEmbeddingHostName = nullptr;
uint32_t gEmbeddingHostNameHandle = 0;

// Keyed by string contents; the registry keeps the caller's name pointers, which are constants.
struct CStringHash
{
    size_t operator()(const char* text) const { return std::hash<std::string_view>()(text); }
};
struct CStringEqual
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) == 0; }
};
typedef std::unordered_map<const char*, void*, CStringHash, CStringEqual> StaticSymbolMap;
// Null until the first registration, which FindStaticSymbol treats the same as a missing name.
StaticSymbolMap* gStaticSymbols = nullptr;

// "__Internal" is mapped onto this library name, which no file carries: the runtime's own loader then fails
// and hands the name to our fallback, which resolves symbols with LookupInternalImport.
const char kInternalImportLibrary[] = "__OxbelInternalImports";
bool gFallbackRegistered = false;
MonoDlFallbackHandler* gFallbackHandler = nullptr;
int gInternalModuleToken = 0;

// Load step of the fallback: a name containing the mapped library name gets the address of a dummy
// token as its module handle, which the symbol step never looks at. Any other name returns null
// and clears the error.
void* InternalImportLoad(const char* name, int, char** error, void*)
{
    if (name && strstr(name, kInternalImportLibrary))
        return &gInternalModuleToken;
    if (error)
        *error = nullptr;
    return nullptr;
}

void* InternalImportSymbol(void*, const char* name, char** error, void*)
{
    return LookupInternalImport(name, error);
}

// Nothing to release: the handle is only the address of the dummy token.
void* InternalImportClose(void*, void*)
{
    return nullptr;
}
} // namespace

extern "C" void mono_socket_security_set_enabled(int enabled)
{
    gSocketSecurityEnabled = enabled;
}

// A null name is ignored. Registering an existing name overwrites its address, so the last
// registration wins.
extern "C" void mono_dl_register_static_symbol(const char* name, void* address)
{
    if (!name)
        return;
    if (!gStaticSymbols)
        gStaticSymbols = new StaticSymbolMap();
    (*gStaticSymbols)[name] = address;
}

bool GetSocketSecurityEnabled()
{
    return gSocketSecurityEnabled != 0;
}

void* FindStaticSymbol(const char* name)
{
    if (!gStaticSymbols || !name)
        return nullptr;
    StaticSymbolMap::const_iterator found = gStaticSymbols->find(name);
    return found == gStaticSymbols->end() ? nullptr : found->second;
}

void* LookupInternalImport(const char* name, char** error)
{
    if (error)
        *error = nullptr;
    // Clears any pending error text, so the dlerror after a failed dlsym reports this lookup only.
    dlerror();
    void* address = dlsym(RTLD_DEFAULT, name);
    if (address)
        return address;
    const char* platformError = dlerror();
    // Copied before further work, because the text dlerror returns can be overwritten by the next
    // dynamic-loader call. On a registry hit it is dropped and *error stays null.
    std::string errorText = platformError ? platformError : "";
    address = FindStaticSymbol(name);
    if (address)
        return address;
    if (error && !errorText.empty())
        *error = strdup(errorText.c_str());
    return nullptr;
}

bool Environment_get_SocketSecurityEnabled()
{
    return GetSocketSecurityEnabled();
}

MonoString* Environment_get_EmbeddingHostName()
{
    // Made once and kept alive by a handle, so every call answers the same string.
    if (!gEmbeddingHostName)
    {
        gEmbeddingHostName = mono_string_new(mono_get_root_domain(), "mono");
        // A pinned handle (second argument 1) keeps the string alive between calls.
        // UninstallMonoRuntimeExtensions frees the handle.
        gEmbeddingHostNameHandle = mono_gchandle_new(reinterpret_cast<MonoObject*>(gEmbeddingHostName), 1);
    }
    return gEmbeddingHostName;
}

void OxbelLogWriter_WriteStringToStandardOutput(MonoString* text)
{
    if (!text)
        return;
    char* utf8 = mono_string_to_utf8(text);
    if (!utf8)
        return;
    fputs(utf8, stdout);
    fflush(stdout);
    mono_free(utf8);
}

void InstallMonoRuntimeExtensions()
{
    mono_add_internal_call("System.Environment::get_SocketSecurityEnabled",
                           reinterpret_cast<const void*>(&Environment_get_SocketSecurityEnabled));
    mono_add_internal_call("System.Environment::get_EmbeddingHostName",
                           reinterpret_cast<const void*>(&Environment_get_EmbeddingHostName));
    mono_add_internal_call("System.IO.OxbelLogWriter::WriteStringToOxbelLog(string)",
                           reinterpret_cast<const void*>(&OxbelLogWriter_WriteStringToStandardOutput));

    // The DLL map entry is inserted on every call, but the flag below keeps the fallback handler
    // from being registered twice.
    mono_dllmap_insert(nullptr, "__Internal", nullptr, kInternalImportLibrary, nullptr);
    if (!gFallbackRegistered)
    {
        gFallbackHandler =
            mono_dl_fallback_register(&InternalImportLoad, &InternalImportSymbol, &InternalImportClose, nullptr);
        gFallbackRegistered = true;
    }
}

// Clearing the cached string pointer along with the handle makes the next call after reinstalling
// create a new string.
void UninstallMonoRuntimeExtensions()
{
    if (gFallbackHandler)
        mono_dl_fallback_unregister(gFallbackHandler);
    gFallbackHandler = nullptr;
    gFallbackRegistered = false;
    if (gEmbeddingHostNameHandle)
        mono_gchandle_free(gEmbeddingHostNameHandle);
    gEmbeddingHostNameHandle = 0;
    gEmbeddingHostName = nullptr;
}
