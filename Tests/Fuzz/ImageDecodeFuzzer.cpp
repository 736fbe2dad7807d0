// Feeds arbitrary bytes to the PNG and JPEG decoders and to the software decoders of compressed textures. The
// first byte picks how the rest is used:
//   0: as they are, to both image decoders;
//   1: as the pixel stream of a well-formed PNG whose header comes from the next bytes (size, colour type, bit
//      depth, interlacing, palette and transparency), so that the decoder's expansions are reached;
//   2: after a JPEG start-of-image marker;
//   3: as a compressed texture level (PVRTC at 2 or 4 bits a pixel, RGB or RGBA; DXT; ETC) whose format, width
//      and height (1 to 128, powers of two or not) come from the next three bytes, of however many bytes follow.
// A decode may fail; it must never read or write outside its buffers, nor ask for more than the size limit.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

std::vector<uint8_t> MakePNG(const uint8_t* data, size_t size)
{
    if (size < 6)
        return {};
    static const uint8_t kColorTypes[5] = {0, 2, 3, 4, 6};
    static const uint8_t kDepths[5][5] = {
        {1, 2, 4, 8, 16}, {8, 16, 8, 16, 8}, {1, 2, 4, 8, 8}, {8, 16, 8, 16, 8}, {8, 16, 8, 16, 8}};
    const int typeIndex = data[2] % 5;
    std::vector<uint8_t> header;
    AppendBigEndian(header, 1u + data[0] % 64);
    AppendBigEndian(header, 1u + data[1] % 64);
    header.insert(header.end(),
                  {kDepths[typeIndex][data[3] % 5], kColorTypes[typeIndex], 0, 0, static_cast<uint8_t>(data[4] & 1)});
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(png, "IHDR", header);
    if (kColorTypes[typeIndex] == 3)
    {
        std::vector<uint8_t> palette(256 * 3);
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<uint8_t>(i * 37);
        AppendChunk(png, "PLTE", palette);
    }
    if (data[5] & 1)
        AppendChunk(png, "tRNS", std::vector<uint8_t>(kColorTypes[typeIndex] == 3 ? 16 : 6, data[5]));
    if (data[5] & 2)
        AppendChunk(png, "gAMA", {0, 0, 0xB1, 0x8F});
    uLongf compressedSize = compressBound(static_cast<uLong>(size - 6));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, data + 6, static_cast<uLong>(size - 6), 1) != Z_OK)
        return {};
    compressed.resize(compressedSize);
    AppendChunk(png, "IDAT", compressed);
    AppendChunk(png, "IEND", {});
    return png;
}

bool Decode(const std::vector<uint8_t>& bytes, bool isJPEG)
{
    std::vector<uint8_t> pixels;
    auto destination = [&pixels, isJPEG](int width, int height) -> uint8_t*
    {
        if (width < 1 || height < 1 || width > kMaxDecodedImageSide || height > kMaxDecodedImageSide)
            abort();
        pixels.assign(static_cast<size_t>(width) * height * (isJPEG ? 3 : 4), 0);
        return pixels.data();
    };
    return isJPEG ? DecodeJPEG(bytes.data(), bytes.size(), destination, nullptr)
                  : DecodePNG(bytes.data(), bytes.size(), destination);
}
// The destination holds exactly what the decoders may write: whole 4x4 blocks at a row length of the width
// rounded up to a block.
void DecodeCompressedLevel(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    static const int kFormats[] = {kTexFormatPVRTC_RGB2,  kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4,
                                   kTexFormatPVRTC_RGBA4, kTexFormatDXT1,        kTexFormatDXT3,
                                   kTexFormatDXT5,        kTexFormatETC_RGB4};
    const int format = kFormats[data[0] % std::size(kFormats)];
    const int width = 1 + data[1] % 128, height = 1 + data[2] % 128;
    const int rowLength = (width + 3) & ~3;
    std::vector<uint32_t> pixels(static_cast<size_t>(rowLength) * ((height + 3) & ~3));
    const std::vector<uint8_t> level(data + 3, data + size);
    DecompressTextureLevel(format, width, height, level.data(), level.size(), rowLength, pixels.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    switch (data[0] % 4)
    {
    case 0:
        Decode(rest, false);
        Decode(rest, true);
        break;
    case 1:
        Decode(MakePNG(rest.data(), rest.size()), false);
        break;
    case 2:
    {
        std::vector<uint8_t> jpeg = {0xFF, 0xD8};
        jpeg.insert(jpeg.end(), rest.begin(), rest.end());
        Decode(jpeg, true);
        break;
    }
    default:
        DecodeCompressedLevel(rest.data(), rest.size());
    }
    return 0;
}
