#include "Platform/URLKit/CurlLibrary.h"

#include "Runtime/Utilities/SharedLibraryLoading.h"

namespace
{
// The shared library of libcurl's ABI 4, the one the headers describe.
const char kLibraryName[] = "libcurl.so.4";

struct LoadedCurl
{
    CurlLibrary library;
    bool isLoaded = false;
    std::string error;
};

LoadedCurl Load()
{
    LoadedCurl loaded;
    void* handle = OpenLibraryForProcess(kLibraryName, loaded.error);
    if (!handle)
        return loaded;
#define OXBEL_CURL_LOOK_UP(member, symbol)                                                                             \
    if (!LookUpEntryPoint(handle, kLibraryName, #symbol, loaded.library.member, loaded.error))                         \
        return loaded;
    OXBEL_CURL_FUNCTIONS(OXBEL_CURL_LOOK_UP)
#undef OXBEL_CURL_LOOK_UP
    // Before any handle exists and from one thread only: the static initialisation below guarantees both.
    CURLcode result = loaded.library.GlobalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
    {
        loaded.error = std::string("libcurl could not start: ") + loaded.library.EasyStrerror(result);
        return loaded;
    }
    loaded.isLoaded = true;
    return loaded;
}

const LoadedCurl& Loaded()
{
    static const LoadedCurl loaded = Load();
    return loaded;
}
} // namespace

const CurlLibrary* CurlLibrary::TryOpen(std::string* error)
{
    const LoadedCurl& loaded = Loaded();
    if (!loaded.isLoaded && error)
        *error = loaded.error;
    return loaded.isLoaded ? &loaded.library : nullptr;
}

const CurlLibrary& CurlLibrary::Get()
{
    return Loaded().library;
}
