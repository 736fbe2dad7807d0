#pragma once
#include <dlfcn.h>

#include <string>

// Loading of libraries that are opened on first use instead of linked. A library opened here stays loaded until
// the process ends.

// Null when the library cannot be loaded, with the loader's reason in error.
inline void* OpenLibraryForProcess(const char* name, std::string& error)
{
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* reason = dlerror();
        error = std::string(name) + " could not be loaded: " + (reason ? reason : "unknown error");
    }
    return library;
}

// Sets entry to the library's function `symbol`; false, with the missing name in error, when it has none.
template <class Function>
bool LookUpEntryPoint(void* library, const char* name, const char* symbol, Function& entry, std::string& error)
{
    entry = reinterpret_cast<Function>(dlsym(library, symbol));
    if (!entry)
        error = std::string(name) + " lacks " + symbol;
    return entry != nullptr;
}

// A table of a library's entry points (a struct of function pointers) and whether all of them were found, with the
// reason when not.
template <class Table> struct LoadedLibrary
{
    Table table;
    bool isLoaded = false;
    std::string error;
};

// Opens the library and fills the table through lookUpAll(library, table, error), which looks up each entry point
// and is false, with the reason in error, when one is missing.
template <class Table, class LookUpAll> LoadedLibrary<Table> LoadLibraryTable(const char* name, LookUpAll lookUpAll)
{
    LoadedLibrary<Table> loaded;
    void* library = OpenLibraryForProcess(name, loaded.error);
    loaded.isLoaded = library && lookUpAll(library, loaded.table, loaded.error);
    return loaded;
}
