#pragma once
#include <cstddef>
#include <cstdint>

class GfxDevice;

// The format GL receives for a texture format: the format itself when the GPU takes it, else its uncompressed
// fallback (RGBA32 unless the row names another). compressed tells whether the result is a compressed format;
// decompress whether the levels must be decoded in software first (a compressed format the GPU lacks).
int GetUploadFormat(int format, bool* compressed, bool* decompress);

// Uploads the mip levels of one 2D image to the texture name (bound on unit 0). data holds dataSize bytes,
// levels from the largest. The top mipSkip levels (never all of them) and levels larger than the GPU's maximum
// texture size are not sent; level j is sent as GL level j - skip.
void UploadTexture2DGLES(GfxDevice& device, int textureName, int dimension, const uint8_t* data, size_t dataSize,
                         int width, int height, int format, int mipCount, int mipSkip);
// Replaces a width x height rectangle at (x, y) of one level. Uncompressed formats only.
void UploadTextureSubData2DGLES(GfxDevice& device, int textureName, const uint8_t* data, int mipLevel, int x, int y,
                                int width, int height, int format);
