// Implements the CPU image buffers and the size arithmetic used to allocate them. ImageReference
// wraps pixels it does not own, and Image owns a heap buffer. Both end up with no pixel pointer
// for an invalid size or format, which turns later blits and pads into no-ops. CreateMipMaps
// writes each level straight after the previous one through BlitImage. SetImagePixels checks every
// argument before writing a single byte.
#define OXBEL_LOG_FILE "Runtime/Graphics/Image"
#include "Runtime/Graphics/Image/Image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"

bool IsValidImage(int width, int height, int format)
{
    return width > 0 && height > 0 && format > 0 && format <= kTexFormatBGR24;
}

ImageReference::ImageReference(int width, int height, int rowBytes, int format, void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes),
      m_Pixels(IsValidImage(width, height, format) ? static_cast<uint8_t*>(pixels) : nullptr)
{
}

ImageReference ImageReference::Clip(int x, int y, int width, int height) const
{
    if (!m_Pixels)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    // y is clamped before the height is cut, so a negative y does not shorten the result. On a 10
    // x 10 image, Clip(8, -3, 5, 5) gives x 8, y 0, width min(13, 10) - 8 = 2 and height 5. The
    // 64-bit sums keep x + width from overflowing near INT_MAX.
    x = std::clamp(x, 0, m_Width);
    y = std::clamp(y, 0, m_Height);
    const int clippedWidth = std::max(0, static_cast<int>(std::min<int64_t>(int64_t(x) + width, m_Width) - x));
    const int clippedHeight = std::max(0, static_cast<int>(std::min<int64_t>(int64_t(y) + height, m_Height) - y));
    ImageReference clipped;
    clipped.m_Format = m_Format;
    clipped.m_Width = clippedWidth;
    clipped.m_Height = clippedHeight;
    clipped.m_RowBytes = m_RowBytes;
    // Only the start pointer moves; the pitch stays the parent's, so GetRowPtr still steps through
    // the parent's rows.
    clipped.m_Pixels =
        m_Pixels + static_cast<ptrdiff_t>(x) * GetBytesPerPixel(m_Format) + static_cast<ptrdiff_t>(y) * m_RowBytes;
    return clipped;
}

namespace
{
uint8_t* AllocateImagePixels(int width, int height, int format)
{
    if (!IsValidImage(width, height, format) || !ImageSizeOK(width, height))
        return nullptr;
    const int bytesPerPixel = GetBytesPerPixel(format);
    // One pixel more than width x height is allocated, so a 4 x 4 RGBA32 image takes 68 bytes.
    // With nothrow, a failed allocation yields null instead of throwing.
    return new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * bytesPerPixel + bytesPerPixel];
}
} // namespace

Image::Image(int width, int height, int format)
{
    uint8_t* pixels = AllocateImagePixels(width, height, format);
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = width * GetBytesPerPixel(format);
    m_Pixels = pixels;
}

Image::~Image()
{
    delete[] m_Pixels;
}

void Image::ReformatImage(int width, int height, int format, int mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    // The new buffer is filled first and then all five fields are swapped, so the old pixels are
    // freed by converted's destructor when the function returns.
    Image converted(width, height, format);
    BlitImage(*this, converted, mode);
    std::swap(m_Format, converted.m_Format);
    std::swap(m_Width, converted.m_Width);
    std::swap(m_Height, converted.m_Height);
    std::swap(m_RowBytes, converted.m_RowBytes);
    std::swap(m_Pixels, converted.m_Pixels);
}

bool GetCompressedBlockLayout(int format, int* blockWidth, int* blockHeight, int* blockBytes)
{
    *blockWidth = 4;
    *blockHeight = 4;
    // Blocks default to 4 x 4; only the 2-bit PVRTC formats widen to 8 pixels.
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        *blockBytes = 8;
        return true;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
        *blockBytes = 16;
        return true;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        *blockWidth = 8;
        *blockBytes = 8;
        return true;
    default:
        *blockBytes = 0;
        return false;
    }
}

int64_t CalculateImageSize(int width, int height, int format)
{
    if (width < 0 || height < 0)
        return 0;
    int blockWidth, blockHeight, blockBytes;
    if (!GetCompressedBlockLayout(format, &blockWidth, &blockHeight, &blockBytes))
        return int64_t(width) * height * GetBytesPerPixel(format);
    // PVRTC images are never smaller than two blocks a side; ETC levels below 4x4 still take one block.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
    {
        // The 2-bit width floor is 16 (two 8-wide blocks), the 4-bit one is 8, and the height
        // floor is 8 for both. A 4 x 4 PVRTC_RGBA2 level is counted as 16 x 8, which is 2 x 2
        // blocks of 8 bytes, 32 bytes.
        width = std::max(width, blockWidth * 2);
        height = std::max(height, 8);
    }
    // Partial blocks round up, and each side takes at least one block: a 2 x 2 DXT5 level is one
    // 16-byte block, and a 10 x 6 DXT1 image is 3 x 2 blocks, 48 bytes.
    const int64_t blocksX = (int64_t(width) + blockWidth - 1) / blockWidth;
    const int64_t blocksY = (int64_t(height) + blockHeight - 1) / blockHeight;
    return std::max<int64_t>(blocksX, 1) * std::max<int64_t>(blocksY, 1) * blockBytes;
}

int64_t CalculateMipMapsSize(int width, int height, int format, int levelCount)
{
    int64_t size = 0;
    for (int level = 0; level < levelCount; ++level)
    {
        // Shifting an int by 32 or more is undefined, so the shift stops at 31; deeper levels stay
        // at 1 x 1 through the max.
        const int shift = std::min(level, 31);
        size += CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return size;
}

int CalculateMipMapCount(int width, int height, int depth)
{
    // 256 x 64 has largest side 256 and highest bit 8, giving 9 levels. A side that is not a power
    // of two rounds down: 100 gives bit 6 and 7 levels. The 1 keeps an all-zero size at one level.
    const int largest = std::max({width, height, depth, 1});
    return 1 + HighestBit(static_cast<uint32_t>(largest));
}

int64_t CalculateImageMipMapSize(int width, int height, int format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount(width, height, 1));
}

void PadImageBorder(const ImageReference& image, int realWidth, int realHeight)
{
    uint8_t* pixels = image.GetImageData();
    const int bytesPerPixel = GetBytesPerPixel(image.GetFormat());
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (!pixels || realWidth < 1 || realHeight < 1 || realWidth > width || realHeight > height)
        return;
    for (int row = 0; row < realHeight; ++row)
    {
        uint8_t* line = image.GetRowPtr(row);
        // Each of the first realHeight rows is extended to the right with copies of its own last
        // picture pixel.
        const uint8_t* last = line + (realWidth - 1) * bytesPerPixel;
        for (int column = realWidth; column < width; ++column)
            memcpy(line + column * bytesPerPixel, last, bytesPerPixel);
    }
    // This runs after the column pass, so the copied top row already carries its padding and the
    // top-right area gets the corner pixel.
    const uint8_t* top = image.GetRowPtr(realHeight - 1);
    for (int row = realHeight; row < height; ++row)
        memcpy(image.GetRowPtr(row), top, static_cast<size_t>(width) * bytesPerPixel);
}

void CopyCompressedImagePadded(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroRest)
{
    int blockWidth, blockHeight, blockBytes;
    if (!source || !destination || !GetCompressedBlockLayout(format, &blockWidth, &blockHeight, &blockBytes))
        return;
    // Sides round up to whole blocks. A 6 x 6 DXT1 source is 2 x 2 blocks with 16-byte rows. In a
    // 16 x 16 destination (4 x 4 blocks, 32-byte rows), each source row fills the first 16 bytes
    // of a destination row.
    const int sourceBlocksX = (sourceWidth + blockWidth - 1) / blockWidth;
    const int sourceBlocksY = (sourceHeight + blockHeight - 1) / blockHeight;
    const int destinationBlocksX = (destinationWidth + blockWidth - 1) / blockWidth;
    const int destinationBlocksY = (destinationHeight + blockHeight - 1) / blockHeight;
    const size_t sourceRow = static_cast<size_t>(sourceBlocksX) * blockBytes;
    const size_t destinationRow = static_cast<size_t>(destinationBlocksX) * blockBytes;
    if (sourceBlocksX > destinationBlocksX || sourceBlocksY > destinationBlocksY)
        return;
    for (int row = 0; row < sourceBlocksY; ++row)
    {
        uint8_t* line = destination + row * destinationRow;
        memcpy(line, source + row * sourceRow, sourceRow);
        if (zeroRest)
            memset(line + sourceRow, 0, destinationRow - sourceRow);
    }
    if (zeroRest)
        memset(destination + sourceBlocksY * destinationRow, 0,
               static_cast<size_t>(destinationBlocksY - sourceBlocksY) * destinationRow);
}

uint8_t* CreateMipMaps(uint8_t* pixels, int width, int height, int depth, int format)
{
    const int bytesPerPixel = GetBytesPerPixel(format);
    const int steps = CalculateMipMapCount(width, height, depth) - 1;
    for (int step = 0; step < steps; ++step)
    {
        // Trace for 4 x 2 RGBA32: there are 2 steps, writing 2 x 1 at byte 32 and then 1 x 1 at
        // byte 40, and the function returns pixels + 44. Depth stays the same for every level.
        uint8_t* next = pixels + static_cast<size_t>(bytesPerPixel) * width * height * depth;
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        BlitImage(ImageReference(width, height, width * bytesPerPixel, format, pixels),
                  ImageReference(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next), kBlitScale);
        pixels = next;
        width = nextWidth;
        height = nextHeight;
    }
    return pixels + static_cast<size_t>(bytesPerPixel) * width * height * depth;
}

namespace
{
uint8_t ColorComponentToByte(float value)
{
    // Clamped to 0..1, then rounded: 0.5 gives 0.5 + 127.5 = 128.
    return static_cast<uint8_t>(0.5F + std::clamp(value, 0.0F, 1.0F) * 255.0F);
}

const char* const kUnsupportedSetPixelsFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
} // namespace

bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    // All checks run before any write, and their order decides which error is reported. Compressed
    // formats fail first, then bad sizes, too few colours and bounds; any other format outside the
    // four writable ones fails last.
    const bool isWritable = format == kTexFormatARGB32 || format == kTexFormatRGBA32 || format == kTexFormatRGB24 ||
                            format == kTexFormatAlpha8;
    RETURN_IF(IsCompressedTextureFormat(format), false, "%s", kUnsupportedSetPixelsFormat);
    RETURN_IF(blockWidth <= 0 || blockHeight <= 0, false, "Width and height must be positive");
    const int64_t needed = int64_t(blockWidth) * blockHeight;
    RETURN_IF(needed > INT32_MAX || needed > colorCount, false, "Array size must be at least width*height");
    RETURN_IF(x < 0 || y < 0 || int64_t(x) + blockWidth > imageWidth || int64_t(y) + blockHeight > imageHeight, false,
              "Texture rectangle is out of bounds");
    RETURN_IF(!isWritable, false, "%s", kUnsupportedSetPixelsFormat);
    const int bytesPerPixel = GetBytesPerPixel(format);
    for (int row = 0; row < blockHeight; ++row)
    {
        // Rows are packed at imageWidth pixels, so x = 2, y = 1 in a 4-wide RGBA32 image starts at
        // byte (1 * 4 + 2) * 4 = 24.
        uint8_t* out = pixels + (static_cast<size_t>(y + row) * imageWidth + x) * bytesPerPixel;
        for (int column = 0; column < blockWidth; ++column, out += bytesPerPixel)
        {
            const ColorRGBAf& color = colors[static_cast<size_t>(row) * blockWidth + column];
            const uint8_t r = ColorComponentToByte(color.r), g = ColorComponentToByte(color.g);
            const uint8_t b = ColorComponentToByte(color.b), a = ColorComponentToByte(color.a);
            // Byte order per format: ARGB32 writes A, R, G, B; RGBA32 writes R, G, B, A; RGB24
            // drops alpha; Alpha8 keeps only alpha.
            if (format == kTexFormatARGB32)
                out[0] = a, out[1] = r, out[2] = g, out[3] = b;
            else if (format == kTexFormatRGBA32)
                out[0] = r, out[1] = g, out[2] = b, out[3] = a;
            else if (format == kTexFormatRGB24)
                out[0] = r, out[1] = g, out[2] = b;
            else
                out[0] = a;
        }
    }
    return true;
}

bool ImageSizeOK(unsigned width, unsigned height)
{
    if (width >= 0xFFFFFFFDu || height >= 0xFFFFFFFDu)
        return false;
    // The product is taken in 64 bits: 8192 x 8192 (2^26 pixels) passes, while 16384 x 8192 (2^27)
    // does not.
    const uint64_t pixels = uint64_t(width) * height;
    return pixels < (uint64_t(1) << 27);
}
