#pragma once
#include <cstddef>
#include <cstdint>

// Software decoders of compressed texture formats, for GPUs without the matching extension. They write RGBA32
// pixels (bytes red, green, blue, alpha) at destination[x + y * rowLength]; destination must hold rowLength x
// height rounded up to a multiple of 4 pixels, rowLength at least width rounded up to a multiple of 4. The ETC
// and DXT decoders write the whole 4x4 blocks of the level from a source of one block per 4x4 pixels, in rows.

// ETC1 (ETC_RGB4); false for any other format.
bool DecompressETC(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination);
// DXT1, DXT3 and DXT5; false for any other format.
bool DecompressDXT(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination);
// PVRTC at 2 or 4 bits a pixel, RGB or RGBA (the RGB formats decode opaque). Its blocks (8x4 or 4x4 pixels) are
// stored in Morton order, at least two blocks a side, and the sides are powers of two; only the level's width x
// height pixels are written. False for other formats; false with a report, writing nothing, for sides that are
// not powers of two or a source shorter than sourceSize bytes needs.
bool DecompressPVRTC(int format, int width, int height, const uint8_t* source, size_t sourceSize, int rowLength,
                     uint32_t* destination);
// Where the block at (x, y) of a PVRTC image of blocksX x blocksY blocks (powers of two) is stored: the bits of
// the block coordinates interleaved, y in the lowest bit, for as many bits as the shorter side has; the longer
// side's remaining bits come above.
int PVRTCBlockIndex(int x, int y, int blocksX, int blocksY);
// Decodes a level of any compressed format from sourceSize bytes. A level that cannot be decoded (a format
// without a decoder, a source shorter than the level, reported) gives transparent black rather than whatever
// the destination held.
void DecompressTextureLevel(int format, int width, int height, const uint8_t* source, size_t sourceSize, int rowLength,
                            uint32_t* destination);
