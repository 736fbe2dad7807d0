// Holds a 2D texture's pixel block and sends it to the device. The block holds m_ImageCount images
// of m_CompleteImageSize bytes each, with mip levels packed one after another. Loading reads the
// block through TransferImageData and checks it against width, height and format. DidLoadThreaded
// queues the texture for upload and DidLoad uploads it. Power-of-two textures go up as they are;
// the others build power-of-two copies, a scaled one for m_TexID and a padded one for
// m_PaddedTexID. Unreadable textures drop their pixels after upload and read them again from their
// file when the mip skip changes.
#define OXBEL_LOG_FILE "Runtime/Graphics/Texture2D"
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/PendingTextureUploads.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/SystemInfo.h"

OXBEL_IMPLEMENT_CLASS(Texture2D)

namespace
{
// Uncompressed blocks keep one spare pixel after the last image.
int SpareBytes(int format)
{
    // The spare pixel is added to the allocation only, never to m_CompleteImageSize.
    return IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
}

int RoundUpToBlock(int size)
{
    // Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
    return (size + 3) & ~3;
}
} // namespace

Texture2D::Texture2D(BaseAllocator* allocator, ObjectCreationMode mode)
    : Texture(allocator, mode), m_Data(nullptr), m_Width(0), m_Height(0), m_TextureFormat(0), m_CompleteImageSize(0),
      m_PaddedTexID(0), m_ImageCount(0), m_TextureDimension(0), m_LightmapFormat(0), m_GLWidth(0), m_GLHeight(0),
      m_MipMap(false), m_IsPowerOfTwo(true), m_IsUploaded(false), m_IsPaddedUploaded(false), m_IsReadable(true),
      m_ReadAllowed(true)
{
    // The padded ID is reserved up front, even for textures that may never need it.
    EnsureTextureID(m_PaddedTexID);
}

Texture2D::~Texture2D()
{
    // Leaves the upload queue before the pixels and device textures go.
    ForgetTextureUpload(this);
    UnloadFromGfxDevice();
}

template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
    transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMask);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kHideInEditorMask);
    transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMask);
    // Pads after the bool fields. The field order is the file layout, and the image data comes
    // last.
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMask);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMask);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    TransferImageData(transfer);
}

template <class TransferFunction> void Texture2D::TransferImageData(TransferFunction& transfer)
{
    // When writing, the count is the whole block without the spare bytes, or 0 when there are no
    // pixels.
    int byteCount = m_Data ? m_CompleteImageSize * m_ImageCount : 0;
    transfer.TransferTypeless(&byteCount, "image data", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
    {
        // Old pixels and device textures go before the new block is read.
        UnloadFromGfxDevice();
        // Spare bytes go into the allocation only. A zero count or a failed allocation passes null
        // as the destination.
        const bool isAllocated = byteCount > 0 && AllocateImageData(size_t(byteCount) + SpareBytes(m_TextureFormat));
        transfer.TransferTypelessData(byteCount, isAllocated ? m_Data : nullptr);
        // The block is checked after reading, against the fields read above it.
        ValidateLoadedData(byteCount);
        UpdateSizes();
    }
    else
        transfer.TransferTypelessData(byteCount, m_Data);
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

void Texture2D::ValidateLoadedData(int byteCount)
{
    if (!m_Data)
        return;
    // Sizes, format and count are checked before any size is computed; a bad field gives an
    // expected size of 0 and the error.
    const bool isSizeValid = m_Width >= 0 && m_Width <= kMaxSize && m_Height >= 0 && m_Height <= kMaxSize &&
                             IsValidTextureFormat(m_TextureFormat) && m_ImageCount >= 1;
    const int64_t expected = !isSizeValid ? 0
                             : m_MipMap   ? CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat)
                                          : CalculateImageSize(m_Width, m_Height, m_TextureFormat);
    // An image may be larger than the computed size, but all of them must fit. For example,
    // m_CompleteImageSize 16384 with 2 images needs at least 32768 bytes of data.
    if (isSizeValid && m_CompleteImageSize >= expected && int64_t(m_CompleteImageSize) * m_ImageCount <= byteCount)
        return;
    ErrorStringObject(Format("Texture2D '%s': %d bytes of image data do not hold %d image(s) of %dx%d pixels in format "
                             "%d (%lld bytes each); the texture is left without pixels",
                             GetName(), byteCount, m_ImageCount, m_Width, m_Height, m_TextureFormat,
                             static_cast<long long>(expected)),
                      this);
    // The fields stay and only the pixels go, so UploadTexture later reports that no memory is
    // available.
    FreeImageData();
}

bool Texture2D::AllocateImageData(size_t byteCount)
{
    // Any earlier block is freed first, so a failed allocation leaves m_Data null.
    FreeImageData();
    // nothrow new turns running out of memory into a reported false instead of an exception.
    m_Data = new (std::nothrow) uint8_t[byteCount];
    if (!m_Data)
        ErrorStringObject(Format("Texture2D '%s': out of memory for %zu bytes of image data", GetName(), byteCount),
                          this);
    return m_Data != nullptr;
}

void Texture2D::FreeImageData()
{
    delete[] m_Data;
    m_Data = nullptr;
}

void Texture2D::UpdateSizes()
{
    // Device sizes are the next powers of two of the data sizes, with 0 treated as 1. For example,
    // 100x64 gives 128x64, and m_IsPowerOfTwo becomes false.
    m_GLWidth = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::max(m_Width, 1))));
    m_GLHeight = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(std::max(m_Height, 1))));
    m_IsPowerOfTwo = m_GLWidth == m_Width && m_GLHeight == m_Height;
    // The texel size uses the device size, so a 100-wide texture gets 1/128.
    SetTexelSize(1.0F / m_GLWidth, 1.0F / m_GLHeight);
}

void Texture2D::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount)
{
    // Zero sizes are allowed; only negative or oversized ones fail.
    if (width < 0 || width > kMaxSize || height < 0 || height > kMaxSize)
    {
        ErrorStringObject("Texture has out of range widht / height", this);
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", this);
        return false;
    }
    RETURN_IF(imageCount < 1, false, "Texture2D '%s': image count %d must be at least 1", GetName(), imageCount);
    // kInitKeepDeviceTextures frees only the pixels and leaves uploaded textures in place;
    // otherwise both go.
    if (flags & kInitKeepDeviceTextures)
        FreeImageData();
    else
        UnloadFromGfxDevice();

    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_MipMap = (flags & kInitMipMaps) != 0;
    m_ImageCount = imageCount;
    const int64_t imageSize =
        m_MipMap ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    // Example: imageSize 1000, 3 images and a 4-byte spare pixel give 3004 bytes.
    const int64_t byteCount = imageSize * imageCount + SpareBytes(format);
    // Stays zero until the allocation succeeds, so a failure leaves no stale image size.
    m_CompleteImageSize = 0;
    // Computed in 64 bits so that oversized requests are caught before the cast to size_t.
    RETURN_IF(byteCount > INT32_MAX, false, "Texture2D '%s': %dx%d pixels in %d images are too large", GetName(), width,
              height, imageCount);
    if (!AllocateImageData(static_cast<size_t>(byteCount)))
        return false;
    m_CompleteImageSize = static_cast<int>(imageSize);
    UpdateSizes();
    return true;
}

int Texture2D::GetMipMapCount() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height) : 1;
}

uint8_t* Texture2D::GetRawImageData(int imageIndex) const
{
    // Null for missing pixels or an out-of-range index; images sit m_CompleteImageSize bytes
    // apart.
    if (!m_Data || imageIndex < 0 || imageIndex >= m_ImageCount)
        return nullptr;
    return m_Data + static_cast<size_t>(imageIndex) * m_CompleteImageSize;
}

void Texture2D::DidLoadThreaded()
{
    Super::DidLoadThreaded();
    QueueTextureUpload(this);
    // Gives the main thread a chance to take the queue while a level full of textures is read. Where the main
    // thread has a processor of its own it has that chance anyway, and the pause would only lengthen the load
    // (the first level's, which the start waits for, by a millisecond or more a texture).
    static const bool sharesProcessorWithMainThread = GetUsableProcessorCount() < 2;
    if (sharesProcessorWithMainThread)
        Thread::Sleep(0.001);
}

void Texture2D::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Created or attached-inactive objects without pixels skip the upload silently instead of
    // reporting an error.
    if ((mode == kDidLoadAttachedInactive || mode == kDidLoadCreated) && !m_Data)
        return;
    // With mode bit 1 set (value 2), a texture that is already uploaded is not uploaded again.
    if ((mode & 2) && m_IsUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::UploadTexture(bool)
{
    if (!m_Data)
    {
        ErrorStringObject("No Texture memory available to upload", this);
        return;
    }
    // Tools and tests without a device keep the pixels for later.
    if (!IsGfxDevice())
        return;
    // Takes IDs here when the texture was made before the device existed.
    EnsureTextureID(m_TexID);
    EnsureTextureID(m_PaddedTexID);
    const int mipSkip = GetTextureQualityMipSkip();
    // Power-of-two data goes up directly with all its levels, because its data size equals its
    // device size.
    if (m_IsPowerOfTwo)
    {
        GetGfxDevice().UploadTexture2D(m_TexID, GetDimension(), m_Data, static_cast<size_t>(m_CompleteImageSize),
                                       m_Width, m_Height, m_TextureFormat, GetMipMapCount(), mipSkip);
        m_IsUploaded = true;
    }
    else
        UploadPaddedImages(mipSkip);
    ApplySettings();
    // Unreadable textures drop their pixels after the upload; ReloadToGfxDevice later reads them
    // again from the file.
    if (!m_IsReadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

// Fills a scaled copy (RGBA32 for compressed formats) and a padded copy of image 0 at the power-of-two sizes,
// level by level, and uploads the scaled one to the texture ID and the padded one to the second ID.
void Texture2D::UploadPaddedImages(int mipSkip)
{
    const bool isCompressed = IsCompressedTextureFormat(m_TextureFormat);
    // Compressed data is scaled through RGBA32 because scaling decodes it, while the padded copy
    // keeps the original format.
    const int scaledFormat = isCompressed ? kTexFormatRGBA32 : m_TextureFormat;
    // The level count comes from the device size, which can exceed the data's own count.
    const int mipCount = m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight) : 1;
    std::vector<uint8_t> scaled(
        static_cast<size_t>(CalculateMipMapsSize(m_GLWidth, m_GLHeight, scaledFormat, mipCount)));
    std::vector<uint8_t> padded(
        static_cast<size_t>(CalculateMipMapsSize(m_GLWidth, m_GLHeight, m_TextureFormat, mipCount)));
    size_t scaledOffset = 0, paddedOffset = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // Level sizes halve down to 1: 128x32 at level 6 is 2x1.
        const int width = std::max(m_GLWidth >> level, 1);
        const int height = std::max(m_GLHeight >> level, 1);
        // The scaled copy stretches image 0 to fill the whole level.
        ExtractImageInternal(ImageReference(width, height, width * GetBytesPerPixel(scaledFormat), scaledFormat,
                                            scaled.data() + scaledOffset),
                             true, 0);
        if (isCompressed)
        {
            // Compressed blocks are copied with padding from the nearest source level instead of
            // being decoded.
            const int sourceLevel = ChooseSourceLevel(width, height);
            CopyCompressedImagePadded(m_TextureFormat,
                                      m_Data + CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, sourceLevel),
                                      std::max(m_Width >> sourceLevel, 1), std::max(m_Height >> sourceLevel, 1),
                                      padded.data() + paddedOffset, width, height, true);
        }
        else
            ExtractImageInternal(ImageReference(width, height, width * GetBytesPerPixel(m_TextureFormat),
                                                m_TextureFormat, padded.data() + paddedOffset),
                                 false, 0);
        // Each offset advances by the level's size in its own format, so the levels pack one after
        // another.
        scaledOffset += static_cast<size_t>(CalculateImageSize(width, height, scaledFormat));
        paddedOffset += static_cast<size_t>(CalculateImageSize(width, height, m_TextureFormat));
    }
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture2D(m_TexID, GetDimension(), scaled.data(), scaled.size(), m_GLWidth, m_GLHeight, scaledFormat,
                           mipCount, mipSkip);
    m_IsUploaded = true;
    device.UploadTexture2D(m_PaddedTexID, GetDimension(), padded.data(), padded.size(), m_GLWidth, m_GLHeight,
                           m_TextureFormat, mipCount, mipSkip);
    m_IsPaddedUploaded = true;
}

void Texture2D::ApplySettings()
{
    Super::ApplySettings();
    // GetTextureID answers the padded copy once it exists; the scaled copy on the first ID samples the same way.
    if (m_IsPaddedUploaded)
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap());
}

int Texture2D::ChooseSourceLevel(int width, int height) const
{
    // The exponent of the size rounded up to a power of two, so 100 and 128 both map to the same
    // value.
    auto log2Ceiling = [](int size) { return HighestBit(NextPowerOfTwo(static_cast<uint32_t>(std::max(size, 1)))); };
    const int level =
        std::max(0, std::min(log2Ceiling(m_Width) - log2Ceiling(width), log2Ceiling(m_Height) - log2Ceiling(height)));
    // Capped at the last level the data holds, which is 0 without mips.
    return std::min(level, GetMipMapCount() - 1);
}

bool Texture2D::ExtractImage(const ImageReference& destination, int imageIndex) const
{
    return ExtractImageInternal(destination, true, imageIndex);
}

bool Texture2D::ExtractImageInternal(const ImageReference& destination, bool scale, int imageIndex) const
{
    const uint8_t* image = GetRawImageData(imageIndex);
    if (!image)
    {
        ErrorStringObject("Texture is not accessible.", this);
        return false;
    }
    // Reads from the level nearest the destination size, so large shrinks start from a smaller
    // level.
    const int level = ChooseSourceLevel(destination.GetWidth(), destination.GetHeight());
    const int width = std::max(m_Width >> level, 1);
    const int height = std::max(m_Height >> level, 1);
    uint8_t* levelData = const_cast<uint8_t*>(image) + CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, level);
    const bool isCompressed = IsCompressedTextureFormat(m_TextureFormat);
    // Compressed levels decode into a buffer rounded up to whole 4-pixel blocks; a 6x3 level
    // decodes into 8x4 and is clipped back to 6x3. Uncompressed data needs no buffer, hence 0x0.
    Image decoded(isCompressed ? RoundUpToBlock(width) : 0, isCompressed ? RoundUpToBlock(height) : 0,
                  kTexFormatRGBA32);
    ImageReference source(width, height, width * GetBytesPerPixel(m_TextureFormat), m_TextureFormat, levelData);
    if (isCompressed)
    {
        DecompressTextureLevel(m_TextureFormat, width, height, levelData,
                               static_cast<size_t>(CalculateImageSize(width, height, m_TextureFormat)),
                               decoded.GetWidth(), reinterpret_cast<uint32_t*>(decoded.GetImageData()));
        source = decoded.Clip(0, 0, width, height);
    }
    if (scale)
        BlitImage(source, destination, kBlitScale);
    else
    {
        BlitImage(source, destination, kBlitConvert);
        // PadImageBorder gets the part actually copied; a 100x60 source into 128x64 passes 100x60.
        PadImageBorder(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
    }
    return true;
}

bool Texture2D::SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors, int mipLevel,
                          int imageIndex)
{
    // An empty rectangle succeeds without touching anything.
    if (width == 0 || height == 0)
        return true;
    if (!m_Data)
    {
        // Tells apart a readable texture that has no data from an unreadable one that dropped its
        // pixels.
        if (m_IsReadable)
            ErrorStringObject(Format("Texture '%s' has no data", GetName()), this);
        else
            ErrorStringObject(Format("Texture '%s' is not readable, the texture memory can not be accessed from "
                                     "scripts. You can make the texture readable in the Texture Import Settings.",
                                     GetName()),
                              this);
        return false;
    }
    // Levels are counted at the data size: a level that only the power-of-two copy has is not in the block.
    if (mipLevel < 0 || mipLevel >= GetMipMapCount())
    {
        ErrorStringObject("Invalid mip level", this);
        return false;
    }
    RETURN_IF(imageIndex < 0 || imageIndex >= m_ImageCount, false, "Texture2D '%s': image %d does not exist", GetName(),
              imageIndex);
    const int levelWidth = std::max(m_Width >> mipLevel, 1);
    const int levelHeight = std::max(m_Height >> mipLevel, 1);
    // Skips the levels before mipLevel inside the chosen image.
    uint8_t* level = GetRawImageData(imageIndex) + CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    return SetImagePixels(level, levelWidth, levelHeight, m_TextureFormat, x, y, width, height, colorCount, colors);
}

bool Texture2D::GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const
{
    uint8_t* data = GetRawImageData(imageIndex);
    // Compressed data gives no per-pixel reference, so it returns false just as bad indices do.
    if (!data || IsCompressedTextureFormat(m_TextureFormat) || mipLevel < 0 || mipLevel >= GetMipMapCount())
        return false;
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    *image = ImageReference(width, height, width * GetBytesPerPixel(m_TextureFormat), m_TextureFormat,
                            data + CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, mipLevel));
    return true;
}

void Texture2D::RebuildMipMapsAndUpload()
{
    // Mips are rebuilt from level 0, image by image, for uncompressed data only; the upload
    // happens either way.
    if (m_Data && m_MipMap)
    {
        if (IsCompressedTextureFormat(m_TextureFormat))
            ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        else
            for (int image = 0; image < m_ImageCount; ++image)
                CreateMipMaps(GetRawImageData(image), m_Width, m_Height, 1, m_TextureFormat);
    }
    UploadTexture(false);
}

void Texture2D::ReloadToGfxDevice()
{
    if (m_Data)
    {
        // With pixels in memory, the device textures are deleted and built again under the current
        // mip skip.
        DeleteDeviceTextures();
        UploadTexture(true);
        return;
    }
    // A texture that dropped its pixels after uploading reads them again from its file.
    if (m_IsReadable || !IsPersistent())
        return;
    // The settings are saved around the reload so that changes made since the file was read
    // survive.
    const TextureSettings settings = m_TextureSettings;
    GetPersistentManager().ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::DeleteDeviceTextures()
{
    if (IsGfxDevice())
    {
        // Only IDs that were uploaded are deleted.
        if (m_IsUploaded)
            GetGfxDevice().DeleteTexture(m_TexID);
        if (m_IsPaddedUploaded)
            GetGfxDevice().DeleteTexture(m_PaddedTexID);
    }
    // The flags clear even without a device.
    m_IsUploaded = false;
    m_IsPaddedUploaded = false;
}

void Texture2D::UnloadFromGfxDevice()
{
    // Pixels go before the device textures; each step handles the case where there is nothing to
    // free.
    FreeImageData();
    DeleteDeviceTextures();
}
