// Uploads 2D texture images and sub-rectangles to GLES, choosing per format what GL actually
// receives. GetUploadRow maps each texture format to a GL internal format, pixel format and type,
// or to a fallback format. GetUploadFormat combines that with the GPU caps to pick the upload
// format and to decide whether compressed levels must be decoded in software. Each level then
// passes through PrepareLevel, which decodes, converts or swizzles it into reusable scratch
// buffers. SendLevel hands the result to TexImage2D or CompressedTexImage2D. Both entry points
// bind the texture on unit 0 and set byte unpack alignment before any pixels go out.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/TexturesGLES"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Marks a field GL has no direct value for. Both it and 0 fail the internalFormat > 0 tests in
// GetUploadFormat and SendLevel, so such formats go through their fallback.
constexpr GLint kNone = -1;

// What GL receives for each texture format; fallback 0 means RGBA32.
struct UploadRow
{
    GLint internalFormat;
    GLint format;
    GLint type;
    // Every compressed row carries 0 here, so a compressed format the GPU lacks is always decoded
    // to RGBA32.
    int fallback;
};

// Rows with kNone or 0 in internalFormat never reach GL directly: ARGB32 converts to RGBA32, BGR24
// to RGB24, AlphaLum16 to Alpha8, and ARGBFloat, ETC and unknown formats end up as RGBA32.
// Compressed rows give only an internal format, since CompressedTexImage2D takes no format or
// type.
UploadRow GetUploadRow(int format)
{
    const GLint rgba = static_cast<GLint>(gl::RGBA), rgb = static_cast<GLint>(gl::RGB);
    const GLint ubyte = static_cast<GLint>(gl::UNSIGNED_BYTE);
    switch (format)
    {
    case kTexFormatAlpha8:
        return {static_cast<GLint>(gl::ALPHA), static_cast<GLint>(gl::ALPHA), ubyte, 0};
    case kTexFormatARGB4444:
        return {rgba, rgba, static_cast<GLint>(gl::UNSIGNED_SHORT_4_4_4_4), 0};
    case kTexFormatRGB24:
        return {rgb, rgb, ubyte, 0};
    case kTexFormatRGBA32:
        return {rgba, rgba, ubyte, 0};
    case kTexFormatARGB32:
        return {kNone, kNone, kNone, kTexFormatRGBA32};
    case kTexFormatARGBFloat:
        return {0, 0, 0, kTexFormatRGBA32};
    case kTexFormatRGB565:
        return {rgb, rgb, static_cast<GLint>(gl::UNSIGNED_SHORT_5_6_5), 0};
    case kTexFormatBGR24:
        return {kNone, kNone, kNone, kTexFormatRGB24};
    case kTexFormatAlphaLum16:
        return {kNone, kNone, kNone, kTexFormatAlpha8};
    case kTexFormatDXT1:
        return {static_cast<GLint>(gl::COMPRESSED_RGB_S3TC_DXT1_EXT), kNone, kNone, 0};
    case kTexFormatDXT3:
        return {static_cast<GLint>(gl::COMPRESSED_RGBA_S3TC_DXT3_EXT), kNone, kNone, 0};
    case kTexFormatDXT5:
        return {static_cast<GLint>(gl::COMPRESSED_RGBA_S3TC_DXT5_EXT), kNone, kNone, 0};
    case kTexFormatPVRTC_RGB2:
        return {static_cast<GLint>(gl::COMPRESSED_RGB_PVRTC_2BPPV1_IMG), kNone, kNone, 0};
    case kTexFormatPVRTC_RGBA2:
        return {static_cast<GLint>(gl::COMPRESSED_RGBA_PVRTC_2BPPV1_IMG), kNone, kNone, 0};
    case kTexFormatPVRTC_RGB4:
        return {static_cast<GLint>(gl::COMPRESSED_RGB_PVRTC_4BPPV1_IMG), kNone, kNone, 0};
    case kTexFormatPVRTC_RGBA4:
        return {static_cast<GLint>(gl::COMPRESSED_RGBA_PVRTC_4BPPV1_IMG), kNone, kNone, 0};
    case kTexFormatETC_RGB4:
        return {kNone, kNone, kNone, 0};
    default:
        return {0, 0, 0, 0};
    }
}

// GetUploadFormat calls this only for compressed formats, so everything outside the PVRTC range
// and ETC is reported as DXT.
const char* DecompressWarning(int format)
{
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (format == kTexFormatETC_RGB4)
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    return "WARNING: DXT texture format is not supported, decompressing texture\n";
}

// Decodes one compressed level into RGBA32 pixels packed at width x 4 bytes a row. scratch is grown to whole
// 4x4 blocks, since the decoders write every pixel of a block.
const uint8_t* DecompressLevel(int format, int width, int height, const uint8_t* source, size_t sourceSize,
                               std::vector<uint32_t>& scratch)
{
    // Rounds the width up to whole blocks: width 6 gives rowLength 8, and with height 6 the
    // scratch needs 8 x 8 = 64 pixels.
    const int rowLength = (width + 3) & ~3;
    const size_t pixelCount = static_cast<size_t>(rowLength) * ((height + 3) & ~3);
    if (scratch.size() < pixelCount)
        scratch.resize(pixelCount);
    // The decoder writes rows rowLength pixels apart. Row y then moves from y * rowLength to y *
    // width, and these ranges can overlap, hence memmove; row 0 is already in place.
    DecompressTextureLevel(format, width, height, source, sourceSize, rowLength, scratch.data());
    // Levels narrower than a block keep only their own columns, rows packed one after the other.
    if (rowLength != width)
        for (int y = 1; y < height; ++y)
            memmove(scratch.data() + static_cast<size_t>(y) * width,
                    scratch.data() + static_cast<size_t>(y) * rowLength, static_cast<size_t>(width) * sizeof(uint32_t));
    // The pointer aliases scratch, so it is valid only until that vector is next resized.
    return reinterpret_cast<const uint8_t*>(scratch.data());
}

// GL reads 4-4-4-4 texels red first; ARGB4444 keeps alpha in the top nibble, so each texel rotates by 4 bits.
const uint8_t* SwizzleARGB4444(const uint8_t* source, int width, int height, std::vector<uint8_t>& scratch)
{
    const size_t count = static_cast<size_t>(width) * height;
    // Scratch only grows, so later levels reuse one allocation. Texels go through memcpy because
    // source carries no 2-byte alignment guarantee.
    scratch.resize(std::max(scratch.size(), count * 2));
    for (size_t i = 0; i < count; ++i)
    {
        uint16_t texel;
        memcpy(&texel, source + i * 2, 2);
        // Rotating left by 4 moves alpha from the top nibble to the bottom: 0xF123 (A=F, R=1, G=2,
        // B=3) becomes 0x123F.
        texel = static_cast<uint16_t>((texel << 4) | (texel >> 12));
        memcpy(scratch.data() + i * 2, &texel, 2);
    }
    return scratch.data();
}

const uint8_t* ConvertLevel(int format, int uploadFormat, int width, int height, const uint8_t* source,
                            std::vector<uint8_t>& scratch)
{
    // Zero-filled and sized for the upload format, whose pixel size can differ from the source's.
    scratch.assign(static_cast<size_t>(CalculateImageSize(width, height, uploadFormat)), 0);
    // Both images are described with tightly packed rows (width times bytes per pixel), matching
    // the unpack alignment of 1 set before upload.
    BlitImage(ImageReference(width, height, width * GetBytesPerPixel(format), format, const_cast<uint8_t*>(source)),
              ImageReference(width, height, width * GetBytesPerPixel(uploadFormat), uploadFormat, scratch.data()),
              kBlitConvert);
    return scratch.data();
}

// Scratch that PrepareLevel reuses across the levels of one upload. decoded holds the software
// decoder's RGBA32 output; converted holds format-converted or swizzled bytes.
struct LevelScratch
{
    std::vector<uint32_t> decoded;
    std::vector<uint8_t> converted;
};

// The pixels GL receives for one level of the source format, which holds sourceSize bytes.
const uint8_t* PrepareLevel(int format, int uploadFormat, bool decompress, int width, int height, const uint8_t* source,
                            size_t sourceSize, LevelScratch& scratch)
{
    // Decoding already yields RGBA32, the upload format of every decoded level, so no conversion
    // follows it. The ARGB4444 swizzle applies only when the GPU takes that format as is.
    if (decompress)
        return DecompressLevel(format, width, height, source, sourceSize, scratch.decoded);
    if (uploadFormat != format)
        return ConvertLevel(format, uploadFormat, width, height, source, scratch.converted);
    if (format == kTexFormatARGB4444)
        return SwizzleARGB4444(source, width, height, scratch.converted);
    // Formats GL takes unchanged are passed straight from the caller's data without a copy.
    return source;
}

// Returns false (reported) when the upload format has no GL row.
bool SendLevel(int level, int uploadFormat, bool compressed, int width, int height, const uint8_t* pixels)
{
    const UploadRow row = GetUploadRow(uploadFormat);
    RETURN_IF(row.internalFormat < 1, false, "Format not supported: %d!", uploadFormat);
    GLESFunctions& gl = GetGLES();
    // Compressed data carries its own layout, so GL gets its byte size from CalculateImageSize
    // instead of a format and type.
    if (compressed)
        gl.CompressedTexImage2D(gl::TEXTURE_2D, level, static_cast<GLenum>(row.internalFormat), width, height, 0,
                                static_cast<GLsizei>(CalculateImageSize(width, height, uploadFormat)), pixels);
    else
        gl.TexImage2D(gl::TEXTURE_2D, level, row.internalFormat, width, height, 0, static_cast<GLenum>(row.format),
                      static_cast<GLenum>(row.type), pixels);
    return true;
}
} // namespace

int GetUploadFormat(int format, bool* compressed, bool* decompress)
{
    *compressed = IsCompressedTextureFormat(format);
    *decompress = false;
    const UploadRow row = GetUploadRow(format);
    // isKnown keeps the caps lookup inside supportsTextureFormat's range; an out-of-range format
    // falls through to its row's fallback.
    const bool isKnown = format >= 0 && format < kTexFormatCount;
    if (row.internalFormat > 0 && isKnown && GetGraphicsCaps().supportsTextureFormat[format])
        return format;
    // Only compressed formats switch to software decoding and warn. An unsupported uncompressed
    // format just converts to its fallback, with compressed already false.
    if (*compressed)
    {
        *compressed = false;
        *decompress = true;
        PrintConsole("%s", DecompressWarning(format));
    }
    return row.fallback != 0 ? row.fallback : kTexFormatRGBA32;
}

void UploadTexture2DGLES(GfxDevice& device, int textureName, int dimension, const uint8_t* data, size_t dataSize,
                         int width, int height, int format, int mipCount, int mipSkip)
{
    RETURN_VOID_IF(dimension != kTexDim2D, "Incorrect texture dimension! (dimension = %d)", dimension);
    RETURN_VOID_IF(!data || width < 1 || height < 1 || mipCount < 1, "texture %d has no pixels to upload", textureName);
    bool compressed, decompress;
    const int uploadFormat = GetUploadFormat(format, &compressed, &decompress);
    device.SetTexture(0, textureName, kTexDim2D);
    GLESFunctions& gl = GetGLES();
    // Levels are tightly packed, so rows of odd byte length (an RGB24 level 3 pixels wide has
    // 9-byte rows) need alignment 1 for GL to read them correctly.
    gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);

    const GfxCaps& caps = GetGraphicsCaps();
    // Clamping keeps at least the smallest level eligible: mipSkip 5 with 3 levels becomes skip 2.
    const int skip = std::clamp(mipSkip, 0, mipCount - 1);
    if (caps.hasMipMaxLevel)
        gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAX_LEVEL_APPLE, mipCount - 1);
    // The base-2 logarithm of the maximum texture size, truncated toward zero; GL levels above it
    // are not sent.
    const int levelLimit =
        static_cast<int>(std::log(static_cast<double>(std::max(caps.maxTextureSize, 1))) / std::log(2.0));

    LevelScratch scratch;
    size_t offset = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // Sizes come from the source format, so offset walks the caller's data correctly even when
        // levels are converted, decoded or skipped.
        const size_t levelSize = static_cast<size_t>(CalculateImageSize(width, height, format));
        RETURN_VOID_IF(offset + levelSize > dataSize, "texture %d: mip level %d lies past the end of its %zu bytes",
                       textureName, level, dataSize);
        const int glLevel = level - skip;
        const bool fits = width <= caps.maxTextureSize && height <= caps.maxTextureSize;
        // A level is sent only past the skipped ones, when both sides fit the maximum texture size
        // and its GL level is within levelLimit. Any other level is still stepped over.
        if (level >= skip && fits && glLevel <= levelLimit)
        {
            const uint8_t* pixels =
                PrepareLevel(format, uploadFormat, decompress, width, height, data + offset, levelSize, scratch);
            // A failed send stops the upload, leaving the levels already sent in place.
            if (!SendLevel(glLevel, uploadFormat, compressed, width, height, pixels))
                return;
        }
        offset += levelSize;
        // Halving floors at 1, so an 8x2 image walks 8x2, 4x1, 2x1, 1x1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

void UploadTextureSubData2DGLES(GfxDevice& device, int textureName, const uint8_t* data, int mipLevel, int x, int y,
                                int width, int height, int format)
{
    // Compressed formats are refused up front, so GetUploadFormat never asks for decoding here and
    // PrepareLevel is given decompress false.
    RETURN_VOID_IF(IsCompressedTextureFormat(format), "texture %d: parts of compressed textures cannot be updated",
                   textureName);
    bool compressed, decompress;
    const int uploadFormat = GetUploadFormat(format, &compressed, &decompress);
    device.SetTexture(0, textureName, kTexDim2D);
    GLESFunctions& gl = GetGLES();
    gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    // scratch lives until the function returns, so pixels, which may point into it, stays valid
    // through TexSubImage2D.
    LevelScratch scratch;
    const uint8_t* pixels = PrepareLevel(format, uploadFormat, false, width, height, data,
                                         static_cast<size_t>(CalculateImageSize(width, height, format)), scratch);
    const UploadRow row = GetUploadRow(uploadFormat);
    // Checked on format rather than internalFormat, because TexSubImage2D takes only a format and
    // type.
    RETURN_VOID_IF(row.format < 1, "Format not supported: %d!", uploadFormat);
    // mipLevel goes to GL as given; no skip offset is applied as in the full upload.
    gl.TexSubImage2D(gl::TEXTURE_2D, mipLevel, x, y, width, height, static_cast<GLenum>(row.format),
                     static_cast<GLenum>(row.type), pixels);
}
