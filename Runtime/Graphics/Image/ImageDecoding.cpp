// Decodes JPEG or PNG bytes straight into a texture's level-0 pixels, falls back to a generated
// 8x8 question-mark picture when neither decoder accepts them, and encodes images back to PNG.
// Each decoder gets a destination callback from TextureDestination that sizes the texture to the
// image when asked. After a decode or a fallback fill, the texture's mip maps are rebuilt and it
// is uploaded. Encoding first converts the image into a temporary RGB24 or RGBA32 copy.
#define OXBEL_LOG_FILE "Runtime/Graphics/Image"
#include "Runtime/Graphics/Image/ImageDecoding.h"

#include <cstring>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The destination of a decoder: the texture's own level-0 pixels, re-initialised when the image differs from it.
ImageDecodeDestination TextureDestination(Texture2D& texture, int format)
{
    // The lambda holds the texture by reference, so it may only be called while the texture lives;
    // it returns null when re-initialising fails or no level-0 reference can be had.
    return [&texture, format](int width, int height) -> uint8_t*
    {
        // When size and format already match, the existing storage is reused instead of being
        // re-initialised.
        const bool isSame = texture.HasImageData() && texture.GetDataWidth() == width &&
                            texture.GetDataHeight() == height && texture.GetTextureFormat() == format;
        // The texture keeps its mip-map setting across re-initialisation.
        const int flags = texture.HasMipMap() ? Texture2D::kInitMipMaps : 0;
        if (!isSame && !texture.InitTexture(width, height, format, flags, 1))
            return nullptr;
        ImageReference image;
        return texture.GetImageReference(&image, 0, 0) ? image.GetImageData() : nullptr;
    };
}

void ReportJPEGMessage(const char* message)
{
    WarningString(Format("JPEG decoder: %s", message));
}

// Red rows of the 8x8 question mark, from the bottom row up: bit n set means column n is red.
const uint8_t kQuestionMarkRows[8] = {0x18, 0x18, 0x00, 0x18, 0x30, 0x66, 0x66, 0x3C};

void FillWithQuestionMark(Texture2D& texture)
{
    if (!texture.InitTexture(8, 8, kTexFormatRGB24, 0, 1))
        return;
    uint8_t* pixels = texture.GetRawImageData();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column, pixels += 3)
        {
            // Column n reads bit n of the row; a red pixel is written as (255, 0, 0) and a white
            // one as (255, 255, 255), three bytes each.
            const bool isRed = (kQuestionMarkRows[row] >> column) & 1;
            pixels[0] = 255;
            pixels[1] = pixels[2] = isRed ? 0 : 255;
        }
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    // JPEG is tried first, and PNG runs only when the JPEG decoder answers false; each decoder
    // writes in its own target format.
    const bool isDecoded = DecodeJPEG(data, size, TextureDestination(texture, kTexFormatRGB24), &ReportJPEGMessage) ||
                           DecodePNG(data, size, TextureDestination(texture, kTexFormatARGB32));
    if (!isDecoded)
    {
        ErrorStringObject(Format("Texture2D '%s': %zu bytes are neither a PNG nor a JPEG image that can be decoded "
                                 "(at most %dx%d pixels); it shows the error picture instead",
                                 texture.GetName(), size, kMaxDecodedImageSide, kMaxDecodedImageSide),
                          &texture);
        LoadErrorImageIntoTexture(texture);
        return false;
    }
    texture.RebuildMipMapsAndUpload();
    return true;
}

void LoadErrorImageIntoTexture(Texture2D& texture)
{
    FillWithQuestionMark(texture);
    texture.RebuildMipMapsAndUpload();
}

bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out)
{
    // The vector is cleared first, so an image without pixels leaves it empty.
    out.clear();
    // RGB24 and RGB565 have no alpha, so they are written as 3-byte RGB; for example, a 4x4 RGB565
    // image becomes a 4x4 RGB24 copy, while any other format becomes RGBA32 and the alpha flag is
    // set.
    const bool isOpaque = image.GetFormat() == kTexFormatRGB24 || image.GetFormat() == kTexFormatRGB565;
    const int format = isOpaque ? kTexFormatRGB24 : kTexFormatRGBA32;
    if (!image.GetImageData())
        return false;
    Image converted(image.GetWidth(), image.GetHeight(), format);
    BlitImage(image, converted, kBlitConvert);
    return EncodePNG(converted.GetImageData(), converted.GetWidth(), converted.GetHeight(), converted.GetRowBytes(),
                     !isOpaque, out);
}

bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path)
{
    std::vector<uint8_t> bytes;
    // Because of short-circuit evaluation, no file is written when encoding fails.
    return EncodeImageToPNG(image, bytes) && WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), path);
}
