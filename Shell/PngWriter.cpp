/*
 * Converts a bottom-first RGB or RGBA pixel buffer into a top-first 8-bit RGB PNG and writes it
 * atomically. WritePixelsAsPng checks the pixel size, the dimensions and the buffer length. It
 * then copies each pixel's first three bytes into a flipped RGB buffer and builds a table of row
 * pointers into it, which WriteRows hands to libpng. The image goes to path plus ".part", which
 * replaces path only once the encoder, the close and the rename all succeed, and is removed
 * otherwise.
 */
#include "Shell/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <png.h>

namespace
{
// libpng reports failures by long-jumping out of the write; everything that needs freeing lives outside the
// jump's scope.
bool WriteRows(FILE* file, const std::vector<png_bytep>& rows, int width, int height, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // An encoder error long-jumps back here with a nonzero result, so both structs are freed and
    // the error is reported; the FILE stays open for the caller to close.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        error = "the PNG encoder failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Frames are written every frame; fast compression keeps that cheap.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // The rows table holds height pointers, with the top row first, so libpng writes the image top
    // down.
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool WritePixelsAsPng(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height,
                      int bytesPerPixel, std::string& error)
{
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
    {
        error = "unsupported pixel size " + std::to_string(bytesPerPixel);
        return false;
    }
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
    {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    // The PNG always has 3 bytes a pixel; an RGBA source loses its alpha byte in the copy below.
    size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t sourceRowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    // With both sides at most 16384 and 4 bytes a pixel, the product stays under 2^30, so this
    // check cannot overflow.
    if (pixels.size() < sourceRowBytes * static_cast<size_t>(height))
    {
        error = "the pixel buffer is shorter than the image";
        return false;
    }
    std::vector<uint8_t> rgb(rowBytes * static_cast<size_t>(height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* source = pixels.data() + static_cast<size_t>(y) * sourceRowBytes;
        // Source row y lands at row height-1-y. With height 2, source row 0 (the bottom) becomes
        // target row 1, and rows[0] then points at the top row.
        uint8_t* target = rgb.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x, source += bytesPerPixel, target += 3)
            memcpy(target, source, 3);
        rows[static_cast<size_t>(y)] = rgb.data() + static_cast<size_t>(y) * rowBytes;
    }

    std::string temporary = path + ".part";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file)
    {
        error = "cannot write " + temporary + ": " + strerror(errno);
        return false;
    }
    bool written = WriteRows(file, rows, width, height, error);
    // A close failure is reported only when the encoder succeeded, so it never overwrites the
    // encoder's message; buffered bytes can still fail to reach the file here.
    if (fclose(file) != 0 && written)
    {
        error = "cannot write " + temporary + ": " + strerror(errno);
        written = false;
    }
    // Any failure up to and including the rename removes the partial file below, so no stale
    // ".part" file is left behind.
    if (written && rename(temporary.c_str(), path.c_str()) != 0)
    {
        error = "cannot rename " + temporary + " to " + path + ": " + strerror(errno);
        written = false;
    }
    if (!written)
        remove(temporary.c_str());
    return written;
}
