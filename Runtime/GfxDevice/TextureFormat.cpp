/*
 * Classifies format numbers by range: 1-12 and 30-34 are valid, and DXT, PVRTC and ETC are
 * compressed. Bytes per pixel come from a table indexed by format number, giving 0 outside 0-16.
 */
#include "Runtime/GfxDevice/TextureFormat.h"

bool IsValidTextureFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC_RGB4);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC_RGB4);
}

int GetBytesPerPixel(int format)
{
    static const int kBytesPerPixel[17] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 0, 0, 0, 0};
    return format >= 0 && format < 17 ? kBytesPerPixel[format] : 0;
}

bool IsDepthRenderTextureFormat(int format)
{
    return format == 1 || format == 3;
}
