#pragma once
#include <cstddef>
#include <cstdint>

struct ColorRGBAf;

// CPU-side pixel buffers of textures and the operations on them: sizes per format, conversion and scaling,
// mip-chain generation, padding, clipping and writing colours into a rectangle. Rows are stored bottom-up
// (row 0 is the bottom row of the picture) and packed: the row pitch of a format is width x bytes per pixel.
// Uncompressed formats 1 to 8 are images; every other format gives images without pixels, on which every
// operation does nothing.

// A view of pixels it does not own.
class ImageReference
{
public:
    ImageReference() = default;
    // An invalid size or format (see IsValidImage) stores no pixel pointer.
    ImageReference(int width, int height, int rowBytes, int format, void* pixels);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Pixels; }
    uint8_t* GetRowPtr(int row) const { return m_Pixels + static_cast<ptrdiff_t>(row) * m_RowBytes; }

    // A view of the part of this image inside the rectangle; x and y are clamped into the image first, sizes
    // that end outside it are cut, negative results become 0. Pitch and format are kept.
    ImageReference Clip(int x, int y, int width, int height) const;

protected:
    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};

// An image that owns its pixels: width x height x bytes per pixel plus one spare pixel.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Converts the pixels (mode as for BlitImage) into a new buffer of the given size and format; nothing
    // when size and format are unchanged.
    void ReformatImage(int width, int height, int format, int mode);
};

enum BlitMode
{
    kBlitConvert = 0, // converts the part both images cover, pixel for pixel
    kBlitScale = 2,   // converts and resamples the whole source onto the whole destination (filtered)
};

// 0 < format <= 8, width > 0 and height > 0.
bool IsValidImage(int width, int height, int format);

// Converts source into destination; nothing when either has no pixels.
void BlitImage(const ImageReference& source, const ImageReference& destination, int mode);

// Bytes of one w x h image of the format: packed rows for uncompressed formats, whole blocks for compressed
// ones (DXT and ETC 4x4 blocks; PVRTC images are at least 8x8 (4 bits) or 16x8 (2 bits) pixels). 0 for
// negative sizes or unknown formats.
int64_t CalculateImageSize(int width, int height, int format);
// Sum of the sizes of levels 0 .. levelCount - 1, each level halving the sides (at least 1).
int64_t CalculateMipMapsSize(int width, int height, int format, int levelCount);
// 1 + the highest set bit of the largest side: 9 for 256 x 64.
int CalculateMipMapCount(int width, int height, int depth = 1);
int64_t CalculateImageMipMapSize(int width, int height, int format);

// Fills the part of image outside the realWidth x realHeight picture at its bottom left by repeating the
// picture's last column and its top row.
void PadImageBorder(const ImageReference& image, int realWidth, int realHeight);

// Bytes of one block of a compressed format and its size in pixels; false for other formats.
bool GetCompressedBlockLayout(int format, int* blockWidth, int* blockHeight, int* blockBytes);

// Copies the block rows of a compressed source image into a destination image of at least its size (both in the
// same format); with zeroRest the blocks of the destination outside the source become zero.
void CopyCompressedImagePadded(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroRest);

// Builds the mip chain that follows level 0 at pixels (each level reduced from the one before) and returns the
// address after the last level. Uncompressed formats only.
uint8_t* CreateMipMaps(uint8_t* pixels, int width, int height, int depth, int format);

// Writes blockWidth x blockHeight colours, row by row from row y upwards, into the rectangle at (x, y) of an
// uncompressed image. Reports and returns false for unsupported formats, bad sizes, too few colours or a
// rectangle outside the image, without writing anything.
bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, int format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors);

// Whether a width x height image may be allocated: both sides below 0xFFFFFFFD and a pixel count that fits a
// signed 28-bit range.
bool ImageSizeOK(unsigned width, unsigned height);
