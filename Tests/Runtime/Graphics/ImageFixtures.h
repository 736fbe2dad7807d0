#pragma once
#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <cstdint>
#include <vector>

// PNG and JPEG files of the kinds the decoders must take, written through libpng and libjpeg themselves so that
// the fixtures do not depend on the engine's own encoder. Samples are given top row first, as the files store them.

struct PngFixture
{
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool isInterlaced = false;
    std::vector<uint8_t> rows;      // packed samples, top row first, each row ceil(width x bits / 8) bytes
    std::vector<png_color> palette; // palette images
    std::vector<uint8_t> alphas;    // a transparency chunk for the palette entries
};

inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

inline std::vector<uint8_t> WritePngFixture(const PngFixture& fixture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &AppendPngBytes, nullptr);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colorType,
                 fixture.isInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), static_cast<int>(fixture.palette.size()));
    if (!fixture.alphas.empty())
        png_set_tRNS(png, info, fixture.alphas.data(), static_cast<int>(fixture.alphas.size()), nullptr);
    png_write_info(png, info);
    const size_t rowBytes = fixture.rows.size() / static_cast<size_t>(fixture.height);
    std::vector<png_bytep> rows;
    for (int row = 0; row < fixture.height; ++row)
        rows.push_back(const_cast<png_bytep>(fixture.rows.data() + row * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// components 3 (RGB samples) or 1 (grey), top row first.
inline std::vector<uint8_t> WriteJpegFixture(int width, int height, int components, const std::vector<uint8_t>& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}
