/*
 * Turns an image into the JSON field values of a 2D texture: its sides, format, mip flag, complete
 * size and pixel bytes. MakeTexture2DFields checks the format and the sides. It then either blits
 * to an uncompressed format, with mip levels made from level 0, or builds an RGBA32 mip chain and
 * compresses each level through EncodePVRTC. MakeTexture2DFieldsFromPNG decodes a PNG into an
 * ARGB32 buffer and passes it on. TextureFormatFromDescription turns a number or a format name
 * into a format code, or -1 for an unknown name.
 */
#include "Tools/DataBuilder/Builder/TextureBuilder.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Tools/DataBuilder/Builder/PVRTCEncoder.h"

namespace
{
bool IsPVRTC(int format)
{
    // This relies on the four PVRTC format codes following one another.
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}

// The image in an uncompressed format, with its mip chain when asked.
std::vector<uint8_t> ConvertImage(const ImageReference& image, int format, bool mipMaps)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    // With mip maps, the buffer is sized for the whole chain, and level 0 is blitted at its start.
    std::vector<uint8_t> data(static_cast<size_t>(mipMaps ? CalculateImageMipMapSize(width, height, format)
                                                          : CalculateImageSize(width, height, format)));
    // The row pitch is the width times the target format's bytes per pixel. kBlitConvert converts
    // the source's format into the target's.
    BlitImage(image, ImageReference(width, height, width * GetBytesPerPixel(format), format, data.data()),
              kBlitConvert);
    if (mipMaps)
        CreateMipMaps(data.data(), width, height, 1, format);
    return data;
}

// Every level compressed from the RGBA32 image of that level.
std::vector<uint8_t> CompressImagePVRTC(const ImageReference& image, int format, bool mipMaps)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    // The RGBA32 chain is built once, and each level is then handed to the encoder in turn.
    const std::vector<uint8_t> rgba = ConvertImage(image, kTexFormatRGBA32, mipMaps);
    std::vector<uint8_t> data;
    size_t offset = 0;
    for (int level = 0; level < (mipMaps ? CalculateMipMapCount(width, height) : 1); ++level)
    {
        // Sides halve with each level but never drop below 1. For example, a 16x4 texture has
        // level 2 at 4x1 and level 4 at 1x1.
        const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
        // The encoder pads small levels up to its minimum stored size, so compressed levels can be
        // larger than their pixel count suggests.
        const std::vector<uint8_t> compressed = EncodePVRTC(rgba.data() + offset, levelWidth, levelHeight, format);
        data.insert(data.end(), compressed.begin(), compressed.end());
        // Steps past this level's RGBA32 pixels, 4 bytes each, to the start of the next level in
        // the chain.
        offset += static_cast<size_t>(levelWidth) * levelHeight * 4;
    }
    return data;
}

} // namespace

bool MakeTexture2DFields(const ImageReference& image, int format, bool mipMaps, nlohmann::json& fields,
                         std::string& error)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // PVRTC formats pass this check by themselves. An image with no pixel data is always rejected.
    if ((!IsValidImage(width, height, format) && !IsPVRTC(format)) || !image.GetImageData())
    {
        error = "textures are built as uncompressed formats 1 to 8 or PVRTC (30 to 33) from images of at least 1x1 "
                "pixels, not format " +
                std::to_string(format);
        return false;
    }
    // Checked here so the error names the sides, instead of EncodePVRTC returning empty data.
    if (IsPVRTC(format) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
    {
        error = "PVRTC textures need sides that are powers of two, not " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    std::vector<uint8_t> data =
        IsPVRTC(format) ? CompressImagePVRTC(image, format, mipMaps) : ConvertImage(image, format, mipMaps);
    // The complete size covers every mip level, compressed or not.
    const int64_t imageSize = static_cast<int64_t>(data.size());
    fields["m_Width"] = width;
    fields["m_Height"] = height;
    fields["m_CompleteImageSize"] = imageSize;
    fields["m_TextureFormat"] = format;
    fields["m_MipMap"] = mipMaps;
    fields["m_ImageCount"] = 1;
    fields["m_TextureDimension"] = 2;
    // The data is stored as a JSON binary value rather than an array of numbers.
    fields["image data"] = nlohmann::json::binary(std::move(data));
    return true;
}

bool MakeTexture2DFieldsFromPNG(const std::vector<uint8_t>& png, int format, bool mipMaps, nlohmann::json& fields,
                                std::string& error)
{
    std::vector<uint8_t> argb;
    int width = 0, height = 0;
    // The decoder calls back once it knows the size, and writes 4 bytes a pixel into the buffer
    // the callback sizes and returns.
    const bool isDecoded = DecodePNG(png.data(), png.size(),
                                     [&](int w, int h)
                                     {
                                         width = w;
                                         height = h;
                                         argb.resize(static_cast<size_t>(w) * h * 4);
                                         return argb.data();
                                     });
    if (!isDecoded)
    {
        error = "not a PNG image (or larger than " + std::to_string(kMaxDecodedImageSide) + " pixels a side)";
        return false;
    }
    // The decoded buffer is read as ARGB32, with a pitch of 4 bytes a pixel.
    return MakeTexture2DFields(ImageReference(width, height, width * 4, kTexFormatARGB32, argb.data()), format, mipMaps,
                               fields, error);
}

int TextureFormatFromDescription(const nlohmann::json& value)
{
    // Integers pass through unchecked. MakeTexture2DFields rejects invalid codes later.
    if (value.is_number_integer())
        return value.get<int>();
    static const std::pair<const char*, int> kNames[] = {
        {"Alpha8", kTexFormatAlpha8},         {"ARGB4444", kTexFormatARGB4444},
        {"RGB24", kTexFormatRGB24},           {"RGBA32", kTexFormatRGBA32},
        {"ARGB32", kTexFormatARGB32},         {"RGB565", kTexFormatRGB565},
        {"PVRTC_RGB2", kTexFormatPVRTC_RGB2}, {"PVRTC_RGBA2", kTexFormatPVRTC_RGBA2},
        {"PVRTC_RGB4", kTexFormatPVRTC_RGB4}, {"PVRTC_RGBA4", kTexFormatPVRTC_RGBA4}};
    // Names must match exactly, including case. Values that are neither integers nor strings fall
    // through to -1.
    for (const auto& [name, format] : kNames)
        if (value.is_string() && value.get<std::string>() == name)
            return format;
    return -1;
}
