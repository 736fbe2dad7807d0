/*
 * Sets the starting capability values and shares one record, built on first call.
 */
#include "Runtime/GfxDevice/GfxCaps.h"

GfxCaps::GfxCaps()
{
    // Formats 0 through 12 start supported; render-texture formats start unsupported.
    for (int format = 0; format < kTexFormatCount; ++format)
        supportsTextureFormat[format] = format <= 12;
    for (int format = 0; format < kRTFormatCount; ++format)
        supportsRenderTextureFormat[format] = false;
}

GfxCaps& GetGraphicsCaps()
{
    static GfxCaps caps;
    return caps;
}
