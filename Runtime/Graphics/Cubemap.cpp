// Checks and sends cube textures to the device, treating the six images of a Texture2D as the
// faces. InitTexture rejects sides that are not square or not a power of two before the base class
// sets up six images. UploadTexture uploads only when the device has cube textures, image data
// exists and a device is running, then applies the texture settings.
#define OXBEL_LOG_FILE "Runtime/Graphics/CubemapTexture"
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Cubemap)

void Cubemap::UploadTexture(bool)
{
    if (!GetGraphicsCaps().hasCubeMap)
        return;
    if (!HasImageData())
    {
        ErrorStringObject("No Texture memory available to upload", this);
        return;
    }
    if (!IsGfxDevice())
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6)
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", this);
    GetGfxDevice().UploadTextureCube();
    SetWrapMode(1);
    ApplySettings();
    m_IsUploaded = true;
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int)
{
    // Zero and negative sizes fail: 8 passes because 8 & 7 is 0, and 12 fails because 12 & 11 is
    // 8.
    const auto isPowerOfTwo = [](int size) { return size > 0 && (size & (size - 1)) == 0; };
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
    {
        ErrorStringObject("Texture has non-power of two size", this);
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", this);
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, 6);
}
