/*
 * Decodes a PNG held in memory into a caller-supplied 8-bit ARGB buffer that starts with the
 * bottom row, and encodes bottom-up RGB or RGBA pixels into a PNG byte vector. Both directions
 * install FailQuietly, so any libpng error longjmps to the setjmp in DecodePNG or EncodePNG, which
 * destroys the libpng structures and returns false; warnings are dropped. Decoding pulls bytes
 * from a MemoryReader through ReadFromMemory, and encoding pushes them through AppendToBuffer into
 * the output vector. SetUpTransformations must run after png_read_info and before any row is read.
 */
#include "Platform/ImageKit/ImageCodecs.h"

#include <png.h>

#include <cstring>

namespace
{
constexpr size_t kSignatureBytes = 8;

// Cursor over the input bytes, handed to libpng as its io pointer; position never exceeds size.
struct MemoryReader
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

// libpng reports errors by calling this, which must not return: it jumps back to the caller's setjmp.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Data that ends early is an error: libpng would otherwise go on with bytes nobody wrote.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing against the bytes remaining cannot overflow, because position never exceeds size;
    // with size 100 and position 96, a request for 8 bytes fails instead of reading 4 bytes past
    // the data.
    if (count > reader->size - reader->position)
        png_error(png, "read past the end of the data");
    memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t count)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // Each chunk that libpng emits is appended, so the vector grows to hold the whole PNG stream.
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// Expands every kind of PNG to 8-bit ARGB and answers the number of interlace passes.
int SetUpTransformations(png_structp png, png_infop info)
{
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Swapping alpha to the front gives the byte order A, R, G, B; images with no alpha of any
    // kind get an opaque 0xFF filler in that first byte, so every pixel ends up 4 bytes.
    png_set_swap_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // The returned count is 1 for plain images and 7 for Adam7-interlaced ones, and DecodePNG
    // reads every row that many times.
    const int passes = png_set_interlace_handling(png);
    // Must follow all the png_set_ calls, so that the row size libpng reports reflects the
    // expanded ARGB layout.
    png_read_update_info(png, info);
    return passes;
}
} // namespace

bool DecodePNG(const uint8_t* data, size_t size, const ImageDecodeDestination& destination)
{
    // Input shorter than the 8-byte PNG signature, or not starting with it, is refused before
    // libpng is set up.
    if (!data || size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0)
        return false;
    MemoryReader reader = {data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &FailQuietly, &IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Every libpng error after this point, including those raised in ReadFromMemory and for a
    // missing destination, lands here and frees both structures.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Images wider or taller than kMaxDecodedImageSide raise an error while the header is read.
    png_set_user_limits(png, kMaxDecodedImageSide, kMaxDecodedImageSide);
    png_set_read_fn(png, &reader, &ReadFromMemory);
    png_read_info(png, info);
    const int passes = SetUpTransformations(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    // The destination is asked for a buffer only when a transformed row is exactly 4 bytes per
    // pixel (a width of 10 needs 40 row bytes); any other row size, or a null buffer, raises an
    // error.
    uint8_t* bottomRow =
        png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4 ? destination(width, height) : nullptr;
    // File row 0, the top of the picture, lands at offset (height - 1) * width * 4, so the buffer
    // starts with the bottom row; with height 3 and width 2 the top row goes to byte 16. Each
    // interlace pass rewrites every row in place.
    if (!bottomRow)
        png_error(png, "no destination for the pixels");
    // Row by row, so that nothing with a destructor lives inside the region libpng may jump out of.
    for (int pass = 0; pass < passes; ++pass)
        for (int row = 0; row < height; ++row)
            png_read_row(png, bottomRow + static_cast<size_t>(height - 1 - row) * width * 4, nullptr);
    // Reads the chunks after the image data, so damage there also fails the decode.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// pixels holds height rows rowBytes apart, bottom row first, each a run of 3-byte RGB pixels, or
// 4-byte RGBA pixels with hasAlpha, which libpng takes as they are.
bool EncodePNG(const uint8_t* pixels, int width, int height, int rowBytes, bool hasAlpha, std::vector<uint8_t>& out)
{
    out.clear();
    if (!pixels || width < 1 || height < 1)
        return false;
    out.reserve(4096);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &FailQuietly, &IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &AppendToBuffer, &FlushNothing);
    // Level 1 is zlib's fastest setting, trading size for speed.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows go from the top of the picture down.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, pixels + static_cast<size_t>(row) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !out.empty();
}
