#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// PNG and JPEG decoding and PNG encoding for the engine's images. Decoders check the size an image claims
// before anything is allocated, write straight into the caller's pixels and fail (false) on anything they
// cannot decode completely, without reporting; the caller decides what a failure means.

// Largest width or height a decoded image may have: a few bytes of header must not make the engine allocate
// hundreds of megabytes.
constexpr int kMaxDecodedImageSide = 4096;

// Asked once, after the header is read, for the pixels of a width x height image: answers the address of the
// bottom row of height rows (rows bottom-up, packed), or null to stop the decode.
typedef std::function<uint8_t*(int width, int height)> ImageDecodeDestination;

// Rows of width x 4 bytes, alpha first (A, R, G, B). Grey, palette, transparency, 16-bit and interlaced images
// are all expanded to that; an image with a gamma chunk is corrected for a screen gamma of 2.0.
bool DecodePNG(const uint8_t* data, size_t size, const ImageDecodeDestination& destination);

// Receives the JPEG library's messages (its warnings and the reason of a failure); null drops them.
typedef void (*ImageCodecMessageHandler)(const char* message);

// Rows of width x 3 bytes (R, G, B); grey images give equal channels. Data that ends early decodes as far as it
// goes (the library fills the rest, with a premature-end message) and succeeds.
bool DecodeJPEG(const uint8_t* data, size_t size, const ImageDecodeDestination& destination,
                ImageCodecMessageHandler messages);

// Encodes 8-bit RGB (hasAlpha false) or RGBA rows, stored bottom-up at rowBytes, with the fastest compression.
// out receives the file's bytes; false when the library fails.
bool EncodePNG(const uint8_t* pixels, int width, int height, int rowBytes, bool hasAlpha, std::vector<uint8_t>& out);
