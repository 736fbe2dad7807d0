#define OXBEL_LOG_FILE "Platform/SoundKit/CodecLibraries"
#include "Platform/SoundKit/CodecLibraries.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/SharedLibraryLoading.h"

namespace
{
template <class Library>
struct LoadedLibrary
{
    Library library;
    bool isLoaded = false;
};

// The library of the ABI the headers describe, with every entry point looked up by lookUpAll.
template <class Library, class LookUpAll>
LoadedLibrary<Library> Load(const char* name, LookUpAll lookUpAll)
{
    LoadedLibrary<Library> loaded;
    std::string error;
    void* handle = OpenLibraryForProcess(name, error);
    loaded.isLoaded = handle && lookUpAll(handle, loaded.library, error);
    if (!loaded.isLoaded)
        ErrorString("Sounds of this kind cannot be decoded: " + error);
    return loaded;
}

#define OXBEL_CODEC_LOOK_UP(member, symbol) &&LookUpEntryPoint(handle, name, #symbol, library.member, error)
#define OXBEL_CODEC_LOADER(Library, libraryName, FUNCTIONS)                                                            \
    const Library* Library::TryOpen()                                                                                  \
    {                                                                                                                  \
        static const LoadedLibrary<Library> loaded =                                                                   \
            Load<Library>(libraryName, [](void* handle, Library& library, std::string& error)                          \
                          {                                                                                            \
                              const char* name = libraryName;                                                          \
                              return true FUNCTIONS(OXBEL_CODEC_LOOK_UP);                                              \
                          });                                                                                          \
        return loaded.isLoaded ? &loaded.library : nullptr;                                                            \
    }
} // namespace

OXBEL_CODEC_LOADER(SndfileLibrary, "libsndfile.so.1", OXBEL_SNDFILE_FUNCTIONS)
OXBEL_CODEC_LOADER(Mpg123Library, "libmpg123.so.0", OXBEL_MPG123_FUNCTIONS)
OXBEL_CODEC_LOADER(OpenmptLibrary, "libopenmpt.so.0", OXBEL_OPENMPT_FUNCTIONS)

void LoadSoundCodecsAhead()
{
    SndfileLibrary::TryOpen();
    Mpg123Library::TryOpen();
    OpenmptLibrary::TryOpen();
}
