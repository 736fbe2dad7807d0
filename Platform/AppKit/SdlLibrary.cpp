#include "Platform/AppKit/SdlLibrary.h"

#include "Runtime/Utilities/SharedLibraryLoading.h"

namespace
{
// The shared library of SDL 2's ABI, the one the headers describe.
const char kLibraryName[] = "libSDL2-2.0.so.0";

const LoadedLibrary<SdlLibrary>& Loaded()
{
    static const LoadedLibrary<SdlLibrary> loaded =
        LoadLibraryTable<SdlLibrary>(kLibraryName,
                                     [](void* handle, SdlLibrary& library, std::string& error)
                                     {
#define OXBEL_SDL_LOOK_UP(member, symbol) &&LookUpEntryPoint(handle, kLibraryName, #symbol, library.member, error)
                                         if (!(true OXBEL_SDL_FUNCTIONS(OXBEL_SDL_LOOK_UP)))
                                             return false;
#undef OXBEL_SDL_LOOK_UP
                                         // SDL's own Ctrl+C and kill handlers only queue a quit event, which a
                                         // headless run never reads: the application has its own (QuitSignals).
                                         library.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
                                         return true;
                                     });
    return loaded;
}
} // namespace

const SdlLibrary* SdlLibrary::TryOpen(std::string* error)
{
    const LoadedLibrary<SdlLibrary>& loaded = Loaded();
    if (!loaded.isLoaded && error)
        *error = loaded.error;
    return loaded.isLoaded ? &loaded.table : nullptr;
}

const SdlLibrary& SdlLibrary::Get()
{
    return Loaded().table;
}
