// Defines each codec table's TryOpen. On the first call, a function-local static loads the library
// by its versioned file name and fills every member by looking up the symbols listed in the
// header's macro, logging an error if this fails. Later calls from any thread return the same
// table, or null, without retrying. LoadSoundCodecsAhead only makes those first calls early.
#define OXBEL_LOG_FILE "Platform/SoundKit/CodecLibraries"
#include "Platform/SoundKit/CodecLibraries.h"

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/SharedLibraryLoading.h"

namespace
{
// The table of the library of the ABI the headers describe; a library that cannot be loaded is reported once.
template <class Library, class LookUpAll> LoadedLibrary<Library> LoadCodec(const char* name, LookUpAll lookUpAll)
{
    // This runs only from a TryOpen's static initializer, so each library's failure is logged
    // once.
    LoadedLibrary<Library> loaded = LoadLibraryTable<Library>(name, lookUpAll);
    if (!loaded.isLoaded)
        ErrorString("Sounds of this kind cannot be decoded: " + loaded.error);
    return loaded;
}

// This expands to one "&& LookUpEntryPoint" per listed function. Chained after "true", the lookups
// stop at the first missing symbol and the lambda returns false.
#define OXBEL_CODEC_LOOK_UP(member, symbol) &&LookUpEntryPoint(handle, name, #symbol, library.member, error)
#define OXBEL_CODEC_LOADER(Library, libraryName, FUNCTIONS)                                                            \
    const Library* Library::TryOpen()                                                                                  \
    {                                                                                                                  \
        static const LoadedLibrary<Library> loaded =                                                                   \
            LoadCodec<Library>(libraryName,                                                                            \
                               [](void* handle, Library& library, std::string& error)                                  \
                               {                                                                                       \
                                   const char* name = libraryName;                                                     \
                                   return true FUNCTIONS(OXBEL_CODEC_LOOK_UP);                                         \
                               });                                                                                     \
        return loaded.isLoaded ? &loaded.table : nullptr;                                                              \
    }
} // namespace

OXBEL_CODEC_LOADER(SndfileLibrary, "libsndfile.so.1", OXBEL_SNDFILE_FUNCTIONS)
OXBEL_CODEC_LOADER(Mpg123Library, "libmpg123.so.0", OXBEL_MPG123_FUNCTIONS)
OXBEL_CODEC_LOADER(OpenmptLibrary, "libopenmpt.so.0", OXBEL_OPENMPT_FUNCTIONS)
OXBEL_CODEC_LOADER(VorbisfileLibrary, "libvorbisfile.so.3", OXBEL_VORBISFILE_FUNCTIONS)

void LoadSoundCodecsAhead()
{
    // The returned tables are discarded; these calls only run each library's one-time load.
    SndfileLibrary::TryOpen();
    Mpg123Library::TryOpen();
    OpenmptLibrary::TryOpen();
    VorbisfileLibrary::TryOpen();
}
