#pragma once
#include "Runtime/GfxDevice/TextureFormat.h"

// What the graphics driver can do, filled once by GfxDevice::Create before the device exists; every other part of
// the engine reads these instead of asking GL. One global record (GetGraphicsCaps()).
enum
{
    kRTFormatCount = 7, // render-texture formats 0..6 (0 ARGB32, 1 depth, 4 RGB565, 5 ARGB4444, 6 ARGB1555)
};

enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
};

struct GfxCaps
{
    GfxCaps();

    // Informational texts: empty until the device fills the first four.
    const char* rendererString = "";
    const char* vendorString = "";
    const char* driverVersionString = "";
    const char* fixedVersionString = "";
    const char* driverLibraryString = "";

    int shaderCaps = 5; // capability level; depth textures need a level above 19
    int maxLights = 8;
    int maxAnisoLevel = 1;
    int maxTexImageUnits = 0; // program texture images
    int maxTexUnits = 1;      // fixed-function texture units, 1..8
    int maxTextureSize = 256;
    int maxRenderTextureSize = 128;

    bool hasFixedFunction = true;
    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasBlendColor = false;       // constant blend colour
    bool hasSrcDstColorBlend = false; // source colour as source factor, destination colour as destination factor
    bool hasSeparateAlphaBlend = false;
    bool hasRenderToTextureMips = false;
    bool hasCompressedFromImages = false;
    bool hasCubeMap = false;
    bool has3DTexture = false;
    int npotRT = 0; // non-power-of-two render textures (1 = supported)
    bool hasRenderToTexture = false;
    bool hasVertexArrayObject = false;
    bool needsSwizzledVertexColors = false;

    // Read only by cameras, render textures and the screen manager; false on this device.
    bool hasStencil = false;
    bool hasRenderTargetStencil = false;
    bool hasNativeDepthTexture = false;
    bool hasMultiSample = false;

    bool supportsTextureFormat[kTexFormatCount];
    bool supportsRenderTextureFormat[kRTFormatCount];
};

GfxCaps& GetGraphicsCaps();
