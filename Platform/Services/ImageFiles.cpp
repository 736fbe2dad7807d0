// Reads PNG or JPEG files into four-byte RGBA images, resizes them by nearest-sample and writes
// them back as PNG. It also encodes the host's RGB view snapshot as PNG. File paths go through
// ReadImage, which reads the service file and decodes it into an RgbaImage. Resample builds a new
// image with the same layout, and EncodeRgba hands its rows to the PNG encoder. The snapshot path
// skips RgbaImage and passes three-byte RGB rows straight to the encoder.
#define OXBEL_LOG_FILE "Platform/Services/ImageFiles"
#include "Platform/Services/ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Platform/Services/PluginHost.h"
#include "Platform/Services/ServiceFiles.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// An image as RGBA rows, bottom row first.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Tries PNG first with four channels a pixel, then JPEG with three. The destination callback
// captures channels by reference and reads it when called, so setting it to 3 before the JPEG
// attempt makes the buffer 3 bytes a pixel.
bool DecodeImage(const std::string& bytes, RgbaImage& image)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::vector<uint8_t> decoded;
    int channels = 4;
    ImageDecodeDestination destination = [&](int width, int height)
    {
        image.width = width;
        image.height = height;
        decoded.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
        return decoded.data();
    };
    if (!DecodePNG(data, bytes.size(), destination))
    {
        channels = 3;
        if (!DecodeJPEG(data, bytes.size(), destination, nullptr))
            return false;
    }
    // PNG gives alpha first (A, R, G, B), JPEG plain RGB.
    size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    // Every output pixel is four bytes whatever the source, so a 2 x 2 image always becomes 16
    // bytes and pixels can be indexed as (y * width + x) * 4.
    image.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* from = &decoded[i * static_cast<size_t>(channels)];
        uint8_t* to = &image.pixels[i * 4];
        if (channels == 4)
            to[0] = from[1], to[1] = from[2], to[2] = from[3], to[3] = from[0];
        else
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
    }
    return true;
}

// Each target pixel takes the source pixel under its centre.
RgbaImage Resample(const RgbaImage& source, int width, int height)
{
    RgbaImage target;
    target.width = width;
    target.height = height;
    target.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Sampling at pixel centres keeps indices inside the source. Shrinking a 4-pixel row
            // to 2 gives x = 0 → int(0.5 * 4 / 2) = 1 and x = 1 → int(1.5 * 4 / 2) = 3, never
            // source.width.
            int sourceX = static_cast<int>((x + 0.5) * source.width / width);
            int sourceY = static_cast<int>((y + 0.5) * source.height / height);
            const uint8_t* from = &source.pixels[(static_cast<size_t>(sourceY) * source.width + sourceX) * 4];
            std::copy(from, from + 4, &target.pixels[(static_cast<size_t>(y) * width + x) * 4]);
        }
    return target;
}

bool EncodeRgba(const RgbaImage& image, std::string& png)
{
    std::vector<uint8_t> bytes;
    // The stride is width * 4 bytes to match the four-byte pixels; the snapshot encoder below
    // passes false with three-byte rows instead.
    if (!EncodePNG(image.pixels.data(), image.width, image.height, image.width * 4, true, bytes))
        return false;
    png.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReadImage(const std::string& path, RgbaImage& image)
{
    std::string bytes;
    // The decoder runs only after a complete read; a missing file or an unreadable image both give
    // false.
    return ReadServiceFile(path, bytes) == ServiceFileRead::kRead && DecodeImage(bytes, image);
}
} // namespace

bool EncodeSnapshotPng(const ViewSnapshot& snapshot, std::string& png)
{
    // Rejects empty sizes and a buffer too short for width * height RGB bytes before the encoder
    // reads it; a 2 x 3 snapshot needs at least 18 bytes.
    if (snapshot.width <= 0 || snapshot.height <= 0 ||
        snapshot.rgb.size() < static_cast<size_t>(snapshot.width) * static_cast<size_t>(snapshot.height) * 3)
        return false;
    std::vector<uint8_t> bytes;
    if (!EncodePNG(snapshot.rgb.data(), snapshot.width, snapshot.height, snapshot.width * 3, false, bytes))
        return false;
    png.assign(bytes.begin(), bytes.end());
    return true;
}

bool TakeSnapshotPng(std::string& png)
{
    ViewSnapshot snapshot;
    return GetPluginHost().takeSnapshot(snapshot) && EncodeSnapshotPng(snapshot, png);
}

bool ResizeImageFile(const std::string& path, float width, float height)
{
    // The float size is rounded to the nearest pixel before the range check, so 0.4 becomes 0 and
    // is refused while 0.6 becomes 1.
    int targetWidth = static_cast<int>(std::lround(width));
    int targetHeight = static_cast<int>(std::lround(height));
    RETURN_IF(!(targetWidth >= 1 && targetWidth <= kMaxDecodedImageSide && targetHeight >= 1 &&
                targetHeight <= kMaxDecodedImageSide),
              false, "%s cannot be resized to %g x %g: a side must be 1 to %d pixels", path.c_str(), width, height,
              kMaxDecodedImageSide);
    RgbaImage image;
    RETURN_IF(!ReadImage(path, image), false, "%s cannot be resized: it holds no PNG or JPEG image", path.c_str());
    std::string png;
    RETURN_IF(!EncodeRgba(Resample(image, targetWidth, targetHeight), png), false,
              "%s cannot be resized: the image cannot be encoded", path.c_str());
    // The file is written only after decoding and encoding have both succeeded; a JPEG file is
    // rewritten with PNG bytes under its own path.
    return WriteFileAtomically(path, png);
}

bool IsImageFile(const std::string& path)
{
    RgbaImage image;
    // Decodes the whole image just to answer, so the cost grows with the image size.
    return ReadImage(path, image);
}
