#include "Platform/AppKit/SdlLibrary.h"

#include "Runtime/Utilities/SharedLibraryLoading.h"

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
    void* handle = OpenLibraryForProcess(kLibraryName, loaded.error);
    if (!handle)
        return loaded;
#define OXBEL_SDL_LOOK_UP(member, symbol)                                                                              \
    if (!LookUpEntryPoint(handle, kLibraryName, #symbol, loaded.library.member, loaded.error))                         \
        return loaded;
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
