#include "Platform/URLKit/CurlLibrary.h"

#include "Runtime/Utilities/SharedLibraryLoading.h"

namespace
{
// The shared library of libcurl's ABI 4, the one the headers describe.
const char kLibraryName[] = "libcurl.so.4";

LoadedLibrary<CurlLibrary> Load()
{
    LoadedLibrary<CurlLibrary> loaded =
        LoadLibraryTable<CurlLibrary>(kLibraryName,
                                      [](void* handle, CurlLibrary& library, std::string& error)
                                      {
#define OXBEL_CURL_LOOK_UP(member, symbol) &&LookUpEntryPoint(handle, kLibraryName, #symbol, library.member, error)
                                          return true OXBEL_CURL_FUNCTIONS(OXBEL_CURL_LOOK_UP);
#undef OXBEL_CURL_LOOK_UP
                                      });
    if (!loaded.isLoaded)
        return loaded;
    // Before any handle exists and from one thread only: the static initialisation below guarantees both.
    CURLcode result = loaded.table.GlobalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
    {
        loaded.error = std::string("libcurl could not start: ") + loaded.table.EasyStrerror(result);
        loaded.isLoaded = false;
    }
    return loaded;
}

const LoadedLibrary<CurlLibrary>& Loaded()
{
    static const LoadedLibrary<CurlLibrary> loaded = Load();
    return loaded;
}
} // namespace

const CurlLibrary* CurlLibrary::TryOpen(std::string* error)
{
    const LoadedLibrary<CurlLibrary>& loaded = Loaded();
    if (!loaded.isLoaded && error)
        *error = loaded.error;
    return loaded.isLoaded ? &loaded.table : nullptr;
}

const CurlLibrary& CurlLibrary::Get()
{
    return Loaded().table;
}
