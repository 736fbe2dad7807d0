#pragma once
#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <sndfile.h>
// The header's static callback tables are not used: the decoder reads from memory.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <string>

// The sound codecs' entry points, opened on first use instead of linked: linked, the codecs and the libraries
// they need were loaded and relocated before main on every start, a few milliseconds ahead of the graphics
// driver's start, though nothing decodes before the first level loads. Each library is loaded by the first call
// from any thread and stays loaded until the process ends; TryOpen is null when it cannot be loaded, and the
// loader's reason was logged once.
#define OXBEL_SNDFILE_FUNCTIONS(X)                                                                                     \
    X(Open, sf_open)                                                                                                   \
    X(OpenVirtual, sf_open_virtual)                                                                                    \
    X(Close, sf_close)                                                                                                 \
    X(Command, sf_command)                                                                                             \
    X(FormatCheck, sf_format_check)                                                                                    \
    X(ReadFramesShort, sf_readf_short)                                                                                 \
    X(WriteFramesFloat, sf_writef_float)                                                                               \
    X(ErrorText, sf_strerror)

#define OXBEL_MPG123_FUNCTIONS(X)                                                                                      \
    X(New, mpg123_new)                                                                                                 \
    X(Delete, mpg123_delete)                                                                                           \
    X(Param, mpg123_param)                                                                                             \
    X(FormatNone, mpg123_format_none)                                                                                  \
    X(Rates, mpg123_rates)                                                                                             \
    X(Format, mpg123_format)                                                                                           \
    X(OpenFeed, mpg123_open_feed)                                                                                      \
    X(Feed, mpg123_feed)                                                                                               \
    X(Read, mpg123_read)                                                                                               \
    X(GetFormat, mpg123_getformat)

#define OXBEL_OPENMPT_FUNCTIONS(X)                                                                                     \
    X(ProbeFileHeader, openmpt_probe_file_header)                                                                      \
    X(CreateFromMemory, openmpt_module_create_from_memory2)                                                            \
    X(Destroy, openmpt_module_destroy)                                                                                 \
    X(SetRepeatCount, openmpt_module_set_repeat_count)                                                                 \
    X(ReadInterleavedStereo, openmpt_module_read_interleaved_stereo)                                                   \
    X(GetMetadata, openmpt_module_get_metadata)                                                                        \
    X(FreeString, openmpt_free_string)                                                                                 \
    X(SilentLog, openmpt_log_func_silent)

#define OXBEL_VORBISFILE_FUNCTIONS(X)                                                                                  \
    X(OpenCallbacks, ov_open_callbacks)                                                                                \
    X(Info, ov_info)                                                                                                   \
    X(Read, ov_read)                                                                                                   \
    X(Clear, ov_clear)

#define OXBEL_CODEC_DECLARE(member, symbol) decltype(&::symbol) member = nullptr;

struct SndfileLibrary
{
    static const SndfileLibrary* TryOpen();
    OXBEL_SNDFILE_FUNCTIONS(OXBEL_CODEC_DECLARE)
};

struct Mpg123Library
{
    static const Mpg123Library* TryOpen();
    OXBEL_MPG123_FUNCTIONS(OXBEL_CODEC_DECLARE)
};

struct OpenmptLibrary
{
    static const OpenmptLibrary* TryOpen();
    OXBEL_OPENMPT_FUNCTIONS(OXBEL_CODEC_DECLARE)
};

struct VorbisfileLibrary
{
    static const VorbisfileLibrary* TryOpen();
    OXBEL_VORBISFILE_FUNCTIONS(OXBEL_CODEC_DECLARE)
};

#undef OXBEL_CODEC_DECLARE

// Loads all four ahead of the first sound, e.g. while the start-up waits for something else. Any thread.
void LoadSoundCodecsAhead();
