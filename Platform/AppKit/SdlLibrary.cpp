#include "Platform/AppKit/SdlLibrary.h"

#include <dlfcn.h>

namespace
{
// The shared library of SDL 2's ABI, the one the headers describe.
const char kLibraryName[] = "libSDL2-2.0.so.0";

struct LoadedSdl
{
    SdlLibrary library;
    bool isLoaded = false;
    std::string error;
};

LoadedSdl Load()
{
    LoadedSdl loaded;
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* reason = dlerror();
        loaded.error = std::string(kLibraryName) + " could not be loaded: " + (reason ? reason : "unknown error");
        return loaded;
    }
#define OXBEL_SDL_LOOK_UP(member, symbol)                                                                              \
    loaded.library.member = reinterpret_cast<decltype(&::symbol)>(dlsym(handle, #symbol));                             \
    if (!loaded.library.member)                                                                                        \
    {                                                                                                                  \
        loaded.error = std::string(kLibraryName) + " lacks " #symbol;                                                  \
        return loaded;                                                                                                 \
    }
    OXBEL_SDL_FUNCTIONS(OXBEL_SDL_LOOK_UP)
#undef OXBEL_SDL_LOOK_UP
    loaded.isLoaded = true;
    return loaded;
}

const LoadedSdl& Loaded()
{
    static const LoadedSdl loaded = Load();
    return loaded;
}
} // namespace

const SdlLibrary* SdlLibrary::TryOpen(std::string* error)
{
    const LoadedSdl& loaded = Loaded();
    if (!loaded.isLoaded && error)
        *error = loaded.error;
    return loaded.isLoaded ? &loaded.library : nullptr;
}

const SdlLibrary& SdlLibrary::Get()
{
    return Loaded().library;
}
