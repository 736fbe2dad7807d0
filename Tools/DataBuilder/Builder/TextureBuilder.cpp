#include "Tools/DataBuilder/Builder/TextureBuilder.h"

#include <nlohmann/json.hpp>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"

bool MakeTexture2DFields(const ImageReference& image, int format, bool mipMaps, nlohmann::json& fields,
                         std::string& error)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (!IsValidImage(width, height, format) || !image.GetImageData())
    {
        error = "textures are built as uncompressed formats 1 to 8 from images of at least 1x1 pixels, not format " +
                std::to_string(format);
        return false;
    }
    const int64_t imageSize = mipMaps ? CalculateImageMipMapSize(width, height, format)
                                      : CalculateImageSize(width, height, format);
    std::vector<uint8_t> data(static_cast<size_t>(imageSize));
    const int bytesPerPixel = GetBytesPerPixel(format);
    BlitImage(image, ImageReference(width, height, width * bytesPerPixel, format, data.data()), kBlitConvert);
    if (mipMaps)
        CreateMipMaps(data.data(), width, height, 1, format);
    fields["m_Width"] = width;
    fields["m_Height"] = height;
    fields["m_CompleteImageSize"] = imageSize;
    fields["m_TextureFormat"] = format;
    fields["m_MipMap"] = mipMaps;
    fields["m_ImageCount"] = 1;
    fields["m_TextureDimension"] = 2;
    fields["image data"] = nlohmann::json::binary(std::move(data));
    return true;
}

bool MakeTexture2DFieldsFromPNG(const std::vector<uint8_t>& png, int format, bool mipMaps, nlohmann::json& fields,
                                std::string& error)
{
    std::vector<uint8_t> argb;
    int width = 0, height = 0;
    const bool isDecoded = DecodePNG(png.data(), png.size(), [&](int w, int h) {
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
    return MakeTexture2DFields(ImageReference(width, height, width * 4, kTexFormatARGB32, argb.data()), format,
                               mipMaps, fields, error);
}

int TextureFormatFromDescription(const nlohmann::json& value)
{
    if (value.is_number_integer())
        return value.get<int>();
    static const std::pair<const char*, int> kNames[] = {
        {"Alpha8", kTexFormatAlpha8}, {"ARGB4444", kTexFormatARGB4444}, {"RGB24", kTexFormatRGB24},
        {"RGBA32", kTexFormatRGBA32}, {"ARGB32", kTexFormatARGB32},     {"RGB565", kTexFormatRGB565}};
    for (const auto& [name, format] : kNames)
        if (value.is_string() && value.get<std::string>() == name)
            return format;
    return -1;
}
