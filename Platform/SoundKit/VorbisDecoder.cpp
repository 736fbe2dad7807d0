#include <cstdio>
#include <cstring>

#include "Platform/SoundKit/CodecLibraries.h"
#include "Platform/SoundKit/SoundDecoder.h"

namespace
{
struct VorbisMemoryReader
{
    const unsigned char* data;
    size_t size;
    size_t position;
};

size_t VorbisRead(void* out, size_t size, size_t count, void* source)
{
    VorbisMemoryReader& reader = *static_cast<VorbisMemoryReader*>(source);
    size_t wanted = size == 0 ? 0 : count;
    size_t available = size == 0 ? 0 : (reader.size - reader.position) / size;
    size_t taken = wanted < available ? wanted : available;
    memcpy(out, reader.data + reader.position, taken * size);
    reader.position += taken * size;
    return taken;
}

int VorbisSeek(void* source, ogg_int64_t offset, int whence)
{
    VorbisMemoryReader& reader = *static_cast<VorbisMemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader.position)
                                            : static_cast<ogg_int64_t>(reader.size);
    if (offset < -base || offset > static_cast<ogg_int64_t>(reader.size) - base)
        return -1;
    reader.position = static_cast<size_t>(base + offset);
    return 0;
}

long VorbisTell(void* source)
{
    return static_cast<long>(static_cast<VorbisMemoryReader*>(source)->position);
}

// Longer sounds are refused rather than decoded into gigabytes, as libsndfile's are.
const size_t kMaxVorbisFrames = size_t(48000) * 60 * 30;
} // namespace

SoundResult DecodeOggVorbis(const unsigned char* data, size_t size, SoundSamples& out)
{
    // libsndfile leaks a stream's setup (5784 bytes) whenever it fails to open a damaged Ogg stream, whatever its
    // codec, so Ogg goes through the Vorbis library's own reader, which frees everything on failure. Sounds in
    // Ogg are Vorbis; only a machine without that reader leaves them to libsndfile.
    const VorbisfileLibrary* vorbisfile = VorbisfileLibrary::TryOpen();
    if (!vorbisfile)
        return DecodeWithSndfile(data, size, out);
    VorbisMemoryReader reader{data, size, 0};
    ov_callbacks callbacks{&VorbisRead, &VorbisSeek, nullptr, &VorbisTell};
    OggVorbis_File file;
    if (vorbisfile->OpenCallbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return kSoundErrFormat;
    SoundResult result = kSoundErrFormat;
    const vorbis_info* info = vorbisfile->Info(&file, -1);
    if (info && info->channels > 0 && info->channels <= 16 && info->rate > 0)
    {
        std::vector<int16_t> frames;
        std::vector<int16_t> block(4096);
        int section = 0;
        long read = 0;
        // Samples come as little-endian 16-bit words; the read ends at the data's end or its first damage.
        while (frames.size() / static_cast<size_t>(info->channels) < kMaxVorbisFrames &&
               (read = vorbisfile->Read(&file, reinterpret_cast<char*>(block.data()),
                                        static_cast<int>(block.size() * sizeof(int16_t)), 0, 2, 1, &section)) > 0)
        {
            // A chained stream may change its layout between sections; only the first one's is read.
            if (vorbisfile->Info(&file, -1)->channels != info->channels)
                break;
            frames.insert(frames.end(), block.begin(), block.begin() + read / static_cast<long>(sizeof(int16_t)));
        }
        frames.resize(frames.size() - frames.size() % static_cast<size_t>(info->channels));
        out.frames = std::move(frames);
        out.channels = info->channels;
        out.rate = static_cast<int>(info->rate);
        out.bits = 16;
        out.type = kSoundTypeOggVorbis;
        result = kSoundOK;
    }
    vorbisfile->Clear(&file);
    return result;
}
