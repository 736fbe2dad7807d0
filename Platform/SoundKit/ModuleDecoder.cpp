/*
 * Decodes tracker modules with libopenmpt. LooksLikeModule probes a header, and DecodeModule
 * renders the whole module once into 16-bit interleaved stereo at a fixed rate and takes the
 * module's kind from its metadata. Both return false or kSoundErrFormat when the library cannot be
 * loaded.
 */
#include <cstring>

#include "Platform/SoundKit/CodecLibraries.h"
#include "Platform/SoundKit/SoundDecoder.h"

namespace
{
// Modules have no rate of their own: they are rendered at this one.
const int kModuleRate = 44100;
// A module that does not end by itself stops here.
const int64_t kMaxModuleFrames = int64_t(kModuleRate) * 60 * 30;

int TypeOfModule(const OpenmptLibrary& openmpt, openmpt_module* module)
{
    // The string belongs to libopenmpt and is freed below with FreeString. A null result leaves
    // the type unknown.
    const char* type = openmpt.GetMetadata(module, "type");
    int result = kSoundTypeUnknown;
    if (type)
    {
        if (strcmp(type, "mod") == 0)
            result = kSoundTypeMod;
        else if (strcmp(type, "s3m") == 0)
            result = kSoundTypeS3m;
        else if (strcmp(type, "xm") == 0)
            result = kSoundTypeXm;
        else if (strcmp(type, "it") == 0)
            result = kSoundTypeIt;
        openmpt.FreeString(type);
    }
    return result;
}
} // namespace

bool LooksLikeModule(const unsigned char* data, size_t size)
{
    const OpenmptLibrary* openmpt = OpenmptLibrary::TryOpen();
    if (!openmpt)
        return false;
    int result = openmpt->ProbeFileHeader(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, data, size, size, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
    return result == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

SoundResult DecodeModule(const unsigned char* data, size_t size, SoundSamples& out)
{
    const OpenmptLibrary* openmpt = OpenmptLibrary::TryOpen();
    if (!openmpt)
        return kSoundErrFormat;
    openmpt_module* module =
        openmpt->CreateFromMemory(data, size, openmpt->SilentLog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!module)
        return kSoundErrFormat;
    // A repeat count of zero plays the song once, so rendering ends instead of looping forever.
    openmpt->SetRepeatCount(module, 0);
    std::vector<int16_t> frames;
    int16_t block[4096 * 2];
    size_t rendered = 0;
    // Rendering stops when the module returns zero frames or the collected frames reach the cap.
    // The cap is checked before each append, so the last block may go past it by up to 4096
    // frames.
    while ((rendered = openmpt->ReadInterleavedStereo(module, kModuleRate, 4096, block)) > 0 &&
           static_cast<int64_t>(frames.size() / 2) < kMaxModuleFrames)
        frames.insert(frames.end(), block, block + rendered * 2);
    int type = TypeOfModule(*openmpt, module);
    openmpt->Destroy(module);
    if (frames.empty())
        return kSoundErrFormat;
    out.frames = std::move(frames);
    out.channels = 2;
    out.rate = kModuleRate;
    out.bits = 16;
    out.type = type;
    return kSoundOK;
}
