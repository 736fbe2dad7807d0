#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ImageReference;
class Texture2D;

// Decodes PNG or JPEG bytes into the texture (PNG as ARGB32, JPEG as RGB24; the texture takes the image's size,
// keeping its mip-map setting), rebuilds its mip maps and uploads it. Bytes that neither decoder takes leave the
// texture holding the 8x8 red question mark on white: that is reported and answers false. Main thread.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
// Makes the texture the 8x8 red question mark on white, uploaded, without a report (for images not there yet).
void LoadErrorImageIntoTexture(Texture2D& texture);

// Encodes the image as PNG (RGB for RGB24 and RGB565 images, RGBA for the others). False for an image without
// pixels or when encoding fails.
bool EncodeImageToPNG(const ImageReference& image, std::vector<uint8_t>& out);
// The same, written to a file; false when the encoding or the write fails.
bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path);
