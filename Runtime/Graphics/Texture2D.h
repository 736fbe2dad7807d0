#pragma once
#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Texture.h"

struct ColorRGBAf;

// A texture with its pixels in memory: read from asset files or made by scripts, it keeps its images (each with
// its mip chain) in one block and uploads them to the device on the main thread. The device samples only
// power-of-two sizes, so a texture of other sizes is uploaded twice: scaled up to the next powers of two, and
// padded into them (the padded copy is what GetTextureID answers). A texture that is not readable drops its
// pixels once uploaded. Owned by its asset file or by whoever created it.
class Texture2D : public Texture
{
    OXBEL_DECLARE_CLASS(Texture2D, Texture)
    DECLARE_OBJECT_SERIALIZE(Texture2D)
    Texture2D(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Texture2D() override;

    enum InitFlags
    {
        kInitMipMaps = 1,            // the images carry full mip chains
        kInitKeepDeviceTextures = 4, // the device textures stay until the next upload
    };
    // Largest width or height a texture may have.
    static const int kMaxSize = 10000;

    void Reset() override;
    void DidLoad(int mode) override;
    // Queues the upload for the main thread (UploadPendingTextures).
    void DidLoadThreaded() override;

    int GetDimension() const override { return m_TextureDimension == 1 ? 2 : m_TextureDimension; }
    bool ExtractImage(const ImageReference& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    int GetTextureID() const override { return m_IsPaddedUploaded ? m_PaddedTexID : m_TexID; }
    void ApplySettings() override;
    bool HasMipMap() const override { return m_MipMap; }
    void ReloadToGfxDevice() override;

    // Uploads every image to the device; without pixels reports "No Texture memory available to upload".
    virtual void UploadTexture(bool force);
    virtual int GetTextureFormat() const { return m_TextureFormat; }
    // Makes an empty width x height texture of the format with imageCount images (flags: InitFlags). False
    // (reported) for sizes outside 0..kMaxSize, invalid formats or a size that does not fit in memory.
    virtual bool InitTexture(int width, int height, int format, int flags = kInitMipMaps, int imageCount = 1);
    // Rebuilds every mip chain from level 0, then uploads.
    virtual void RebuildMipMapsAndUpload();
    virtual void UpdateImageData() { UploadTexture(false); }

    // Writes width x height colours (rows from y upwards) into a level of an image. False (reported) when the
    // texture has no pixels, the level does not exist or the rectangle or format does not fit.
    bool SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel = 0,
                   int imageIndex = 0);
    // A view of one level of one image; false without pixels, for compressed formats or an index out of range.
    bool GetImageReference(ImageReference* image, int imageIndex = 0, int mipLevel = 0) const;
    // Frees the pixels and deletes the device textures that were uploaded.
    void UnloadFromGfxDevice();

    // Levels of each image: the full chain with mip maps, else 1.
    int GetMipMapCount() const;
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    // The pixels of image imageIndex, levels from the largest; null without pixels.
    uint8_t* GetRawImageData(int imageIndex = 0) const;
    bool HasImageData() const { return m_Data != nullptr; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_IsUploaded; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }
    int GetPaddedTextureID() const { return m_PaddedTexID; }

protected:
    // Copies image imageIndex into destination: resampled (scale) or copied into its corner with the border
    // repeated, from the mip level closest in size.
    bool ExtractImageInternal(const ImageReference& destination, bool scale, int imageIndex) const;
    // The level of the mip chain whose power-of-two size is closest to width x height (never past the last).
    int ChooseSourceLevel(int width, int height) const;
    bool AllocateImageData(size_t byteCount);
    void FreeImageData();
    // Sets the power-of-two sizes, the flag and the texel size from the width and height.
    void UpdateSizes();
    // Checks the sizes, format and image data read from a file against each other; a mismatch drops the pixels.
    void ValidateLoadedData(int byteCount);
    void DeleteDeviceTextures();
    void UploadPaddedImages(int mipSkip);

    template <class TransferFunction> void TransferImageData(TransferFunction& transfer);

    uint8_t* m_Data;
    int m_Width;
    int m_Height;
    int m_TextureFormat;
    int m_CompleteImageSize;
    int m_PaddedTexID;
    int m_ImageCount;
    int m_TextureDimension;
    int m_LightmapFormat;
    int m_GLWidth;
    int m_GLHeight;
    bool m_MipMap;
    bool m_IsPowerOfTwo;
    bool m_IsUploaded;
    bool m_IsPaddedUploaded;
    bool m_IsReadable;
    bool m_ReadAllowed;
};
