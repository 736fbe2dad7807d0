#pragma once

// Texture format numbers. They are stored in asset files, so the numbers are fixed; 6, 8 and 9 are formats
// that no importer writes any more but old files may still hold.
enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6, // four 32-bit floats, alpha first
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8, // stored with the layout of RGB24
    kTexFormatAlphaLum16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatCount = 35, // formats 0..34
};

// 1-12 and 30-34.
bool IsValidTextureFormat(int format);
// DXT, PVRTC and ETC.
bool IsCompressedTextureFormat(int format);
// Bytes per pixel of an uncompressed format; 0 for compressed, unknown and out-of-range numbers.
int GetBytesPerPixel(int format);
// Render-texture formats without a colour buffer (1 and 3).
bool IsDepthRenderTextureFormat(int format);
