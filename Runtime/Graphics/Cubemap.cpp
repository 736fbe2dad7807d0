#define OXBEL_LOG_FILE "Runtime/Graphics/Cubemap"
#include "Runtime/Graphics/Cubemap.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Cubemap)

void Cubemap::UploadTexture(bool)
{
    if (!HasImageData())
        ErrorStringObject("No Texture memory available to upload", this);
    else if (IsGfxDevice())
        GetGfxDevice().UploadTextureCube();
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int imageCount)
{
    RETURN_IF(width != height, false, "Cubemap '%s': faces must be square, not %dx%d", GetName(), width, height);
    return Texture2D::InitTexture(width, height, format, flags, imageCount);
}
