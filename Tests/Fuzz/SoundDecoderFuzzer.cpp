// Sound file bytes from anywhere (asset files, streams) through the decoders: any input either decodes into a
// consistent sound or is refused, without reading outside it or leaking. The seeds in Tests/Fuzz/SoundDecoderSeeds
// are a type byte and the demo data's Ogg Vorbis sound, whole ("demo-*"), cut short or damaged (each leaked once
// when its open failed).
#include <cstddef>
#include <cstdint>

#include "Platform/SoundKit/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the suggested type, as a clip's stored type would.
    static const int kTypes[] = {kSoundTypeUnknown, kSoundTypeWav, kSoundTypeAiff, kSoundTypeMpeg,     kSoundTypeMod,
                                 kSoundTypeXm,      kSoundTypeIt,  kSoundTypeS3m,  kSoundTypeOggVorbis};
    int suggested = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    SoundSamples samples;
    if (DecodeSound(data + 1, size - 1, suggested, samples) == kSoundOK &&
        (samples.channels <= 0 || samples.frames.size() % static_cast<size_t>(samples.channels) != 0))
        __builtin_trap();
    return 0;
}
