#pragma once
#include <cstdint>

// Software decoders of compressed texture formats, for GPUs without the matching extension. Each decodes the
// whole 4x4 blocks of a width x height level into RGBA32 pixels (bytes red, green, blue, alpha) at
// destination[x + y * rowLength]; destination must hold rowLength x height rounded up to a multiple of 4 pixels,
// rowLength at least width rounded up to a multiple of 4. The source holds one block per 4x4 pixels, in rows.

// ETC1 (ETC_RGB4); false for any other format.
bool DecompressETC(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination);
// DXT1, DXT3 and DXT5; false for any other format.
bool DecompressDXT(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination);
// Decodes a level of any compressed format; formats without a software decoder (PVRTC) give transparent black
// rather than whatever the destination held.
void DecompressTextureLevel(int format, int width, int height, const uint8_t* source, int rowLength,
                            uint32_t* destination);
